// The command line of rovanta.bin: what it may say and how it is read.
#pragma once

#include <string>
#include <vector>

struct StartupOptions
{
    int windowWidth = 1100;
    int windowHeight = 720;
    bool fullscreen = false;
    bool testmode = false;
    std::string log;
    double speed = 1.0;
    std::vector<std::string> files;
    bool help = false;    // --help: print helpText() and stop
    bool version = false; // --version: print the version text and stop
};

// The usage line in English; shown through _ (translated).
extern const char* const kUsageText;
// The usage line and what each option does, for --help, translated.
std::string helpText();

// Reads argv[1..argc-1] into options; false on the first bad argument
// (options then holds what was read up to it).
bool parseStartupOptions(int argc, char** argv, StartupOptions& options);

// "WIDTHxHEIGHT" with blanks and signs allowed around the numbers,
// 850..8192 by 650..8192.
bool parseStartupWindowSize(const std::string& text, int& width, int& height);

// A finite number strtod reads completely, 0.1..100.
bool parseDemoSpeed(const std::string& text, double& speed);

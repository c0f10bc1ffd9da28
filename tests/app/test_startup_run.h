// Runs a built program of this tree as a child process and collects what it
// wrote, for the tests that check exit statuses, usage texts and logs.
#pragma once

#include "temp_dir.h"

#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

struct ProgramLaunch {
    std::string program;                                   // path of the executable
    std::vector<std::string> args;                         // arguments after the program name
    std::vector<std::pair<std::string, std::string>> env;  // added to (or replacing in) the environment
    std::string workDir;                                   // empty: the test's own directory
    // When set, the run is ended with SIGTERM once this text shows up in the
    // file stopFile (or, when stopFile is empty, on standard output).
    std::string stopWhen;
    std::string stopFile;
};

ProgramRun runProgram(const ProgramLaunch& launch);

// The build tree's path for a program, e.g. buildPath("rovanta.bin").
std::string buildPath(const std::string& name);

using testsupport::readWholeFile;
using testsupport::TempDir;

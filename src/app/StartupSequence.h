// rovanta.bin from command line to exit status: parse, redirect the log, find
// the data root, prepare translations, libcurl and the font, run the engine.
#pragma once

#include <functional>
#include <string>

extern const char* const kVersionText;

// The main window's title: "walk.gpx – " and the version text, only the
// version text without a document.
std::string windowTitleFor(const std::string& documentPath);

// The whole program; returns the process exit status (0, 1 or 2).
int rovantaMain(int argc, char** argv);

// Runs start (start-up and the main loop) and turns any standard exception or
// toolkit failure into "Rovanta initialization failed: " with its message on
// standard error (and, in test mode, the log) and status 1.
int runGuarded(bool testmode, const std::function<int()>& start);

// rovanta.bin from command line to exit status: parse, redirect the log, find
// the data root, prepare translations, libcurl and the font, run the engine.
#pragma once

extern const char* const kVersionText;

// The whole program; returns the process exit status (0, 1 or 2).
int rovantaMain(int argc, char** argv);

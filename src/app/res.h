// Resources compiled into the program.
#pragma once

// Bitstream Vera Sans, the default font: the whole TrueType file.
const unsigned char* VeraFontData();
unsigned VeraFontSize();

// The built-in sample document, a GPX 1.0 walk; NUL-terminated.
const char* SampleGpxText();

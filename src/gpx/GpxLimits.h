// Bounds on GPX input, none of which depends on how libtidy works inside: a cap
// on the file size, a quick refusal of input in which no gpx element can
// arise, a bound on the work the input asks of libtidy, a stack guard and a
// last-resort time fuse on libtidy's parse (GpxTidySource), and an exact check
// of libtidy's parsed tree before it is cleaned and saved.
#pragma once

#include <cstddef>
#include <string>

#include <tidy/tidy.h>

// Larger files are refused before anything is read: libtidy aborts or the
// machine runs out of memory long before such a file is read.
constexpr size_t kGpxMaxFileSize = size_t(1) << 30;
// libtidy checks the attributes of one element pairwise; real GPX carries at
// most a few dozen (name spaces, schema locations) on one element.
constexpr int kGpxMaxAttributes = 1000;
// libtidy compares the attributes of each element pairwise, so an element with
// n attributes costs it n * n steps, besides one step per byte. Input that asks
// for more than this many steps in all (per byte, plus an allowance) is
// refused before libtidy sees it: the same files on every machine.
constexpr size_t kGpxTidyWorkPerByte = 16;
constexpr size_t kGpxTidyWorkAllowance = size_t(64) << 20;
// The fuse on libtidy's parse, in processor time, for costs nobody foresaw:
// libtidy parses several MiB a second here, and every file it may be given is
// read well within the fuse on a machine many times slower.
constexpr double kGpxTidySeconds = 30.0;
constexpr double kGpxTidySecondsPerMiB = 2.0;
// After the parse, libtidy's clean-up, printer and release recurse once per
// level of the tree, with up to about 120 bytes of stack a level; the tree may
// nest as deep as the parser's stack budget allows at this many bytes a level.
constexpr size_t kGpxTidyStackPerLevel = 192;
// libtidy's indented output carries two blanks per level on every line, which
// grows with the square of the depth when end tags are missing; beyond this
// many times the input plus the allowance the output is written unindented.
constexpr size_t kGpxIndentPerInputByte = 2;
constexpr size_t kGpxIndentAllowance = 16u << 20;

// The processor time libtidy may take on size bytes of input.
double GpxTidyTimeBudget(size_t size);

// The steps libtidy's parse will take on the bytes, as far as they tell: one
// per byte, and per tag the square of the number of its attributes.
size_t GpxTidyWork(const char* data, size_t size);
// Whether libtidy may be given the bytes.
bool GpxTidyWorkAllowed(const char* data, size_t size);

// Whether a gpx element can arise from the bytes: libtidy builds element names
// only from a '<' followed by the name, and drops control characters (a
// UTF-16 text has a NUL between the letters).
bool GpxMayHoldGpx(const char* data, size_t size);

// Measures libtidy's parsed tree: deepest element, most attributes on one
// element, and the indentation its indented output will carry.
struct GpxTreeMeasure {
    int maxDepth = 0;
    int maxAttributes = 0;
    size_t indent = 0;
};
GpxTreeMeasure GpxMeasureTidyTree(TidyDoc doc);

// The deepest tree libtidy's later stages can take on this thread's stack.
int GpxMaxTidyDepth();

// Checks libtidy's parsed tree: empty when it is within the limits, else the
// problem. *indent tells whether its indented output stays within the budget
// for inputSize bytes of input.
std::string GpxCheckTidyTree(TidyDoc doc, size_t inputSize, bool* indent);

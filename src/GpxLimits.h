// Bounds on GPX input, none of which depends on how libtidy works inside: a cap
// on the file size, a quick refusal of input in which no gpx element can
// arise, a time budget and a stack guard on libtidy's parse (GpxTidySource),
// and an exact check of libtidy's parsed tree before it is cleaned and saved.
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
// libtidy's parse may take this much processor time plus this much per MiB of
// input (it parses several MiB a second) before it is stopped and the input
// refused. What libtidy does with what it has read once the input ends adds
// to this: with thousands of attributes on one element, a few times as much.
constexpr double kGpxTidySeconds = 1.0;
constexpr double kGpxTidySecondsPerMiB = 0.25;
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

// Whether a gpx element can arise from the bytes: libtidy builds element names
// only from a '<' followed by the name, and drops control characters (a
// UTF-16 text has a NUL between the letters).
bool GpxMayHoldGpx(const char* data, size_t size);

// Measures libtidy's parsed tree: deepest element, most attributes on one
// element, and the indentation its indented output will carry.
struct GpxTreeMeasure
{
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

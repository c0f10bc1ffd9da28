// UTF-8 as the readers take it: the length of a valid sequence, the
// encoding of a code point, and a text made fit for one line. Valid means the shortest form of a Unicode scalar
// value: no overlong forms, no surrogates, nothing beyond U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The length of the valid sequence at p (available bytes from p on, at least
// one): 1 for ASCII, 2 to 4 for a multi-byte sequence, 0 when it is not one.
// *codePoint, when given, receives the value of a valid sequence.
size_t cvUtf8SequenceLength(const char* p, size_t available, uint32_t* codePoint = nullptr);

// Appends the code point as UTF-8; what cannot be a character (0, a
// surrogate, a value beyond U+10FFFF) becomes U+FFFD.
void cvAppendUtf8(std::string& out, uint32_t codePoint);

// The text as a place that shows one line shows it: each control character
// (C0, DEL, C1) and each line or paragraph separator becomes one space, as
// fonts have no glyph for them; everything else is kept byte for byte.
std::string cvOneLineText(const std::string& text);

// Measures of fixed widths, so that expected cuts, elisions and layouts can be
// read off the tests' tables:
//   tenPixelsPerCharacter  a text measure of ten pixels per UTF-8 character
//   FixedGlyphMeasure      the text field's glyph measure: ten pixels of advance,
//                          eight of ink from one pixel right of the pen, and
//                          kerning of -2 between "A" and "V"
#pragma once

#include "GuiCharLayout.h"

#include <string>

namespace testsupport {

inline bool tenPixelsPerCharacter(const std::string& text, int& width)
{
    int characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++characters;
    width = characters * 10;
    return true;
}

struct FixedGlyphMeasure
{
    int glyph(int codepoint) const { return codepoint; }
    GuiGlyphMetrics metrics(int) const { return GuiGlyphMetrics{10, 8, 1}; }
    int kerning(int left, int right) const { return left == 'A' && right == 'V' ? -2 : 0; }
};

} // namespace testsupport

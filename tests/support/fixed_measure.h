// A text measure of ten pixels per UTF-8 character, so the expected cuts and
// elisions of text-fitting tests can be read off their tables.
#pragma once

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

} // namespace testsupport

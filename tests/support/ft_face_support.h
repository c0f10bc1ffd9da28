// Helpers for tests of the FreeType text field:
//   ScopedFace     the Vera font as a FreeType face at 14 pixels with the Unicode
//                  charmap, as the engine opens GuiDefaultFace, without an engine
//   SteppedClock   replaces the toolkit clock (GuiGetTicks) for the scope
//   repeatedLines  a text of many lines for scrolling fields
#pragma once

#include "GuiTicks.h"
#include "gui_test_support.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace guitest {

// n lines of `line`, each ending in a newline; numbered ones read "line 0", "line 1" ...
inline std::string repeatedLines(int n, const std::string& line, bool numbered = false)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (numbered ? line + " " + std::to_string(i) : line) + "\n";
    return text;
}

class ScopedFace
{
public:
    explicit ScopedFace(int pixels = 14)
    {
        if (FT_Init_FreeType(&mLibrary) != 0)
            return;
        if (FT_New_Face(mLibrary, veraPath().c_str(), 0, &mFace) != 0) {
            mFace = nullptr;
            return;
        }
        FT_Select_Charmap(mFace, FT_ENCODING_UNICODE);
        FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(pixels));
    }
    ~ScopedFace()
    {
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }
    ScopedFace(const ScopedFace&) = delete;
    ScopedFace& operator=(const ScopedFace&) = delete;
    FT_Face get() const { return mFace; }

    // The advance of one character in whole pixels, as the field lays it out.
    int advance(unsigned long cp) const
    {
        if (FT_Load_Glyph(mFace, FT_Get_Char_Index(mFace, cp), FT_LOAD_RENDER) != 0)
            return 0;
        return static_cast<int>(mFace->glyph->advance.x >> 6);
    }

    // The glyph's bitmap_left: how far its entry lies right of the pen.
    int bearing(unsigned long cp) const
    {
        if (FT_Load_Glyph(mFace, FT_Get_Char_Index(mFace, cp), FT_LOAD_RENDER) != 0)
            return 0;
        return mFace->glyph->bitmap_left;
    }

private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
};

// The toolkit's clock reads `now` while this lives; tests step it by hand.
class SteppedClock
{
public:
    explicit SteppedClock(Uint32 start = 10000)
    {
        now() = start;
        GuiSetTickSource(&read);
    }
    ~SteppedClock() { GuiSetTickSource(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void set(Uint32 t) { now() = t; }
    void advance(Uint32 ms) { now() += ms; }
    Uint32 get() const { return now(); }

private:
    static Uint32& now()
    {
        static Uint32 value = 0;
        return value;
    }
    static Uint32 read() { return now(); }
};

} // namespace guitest

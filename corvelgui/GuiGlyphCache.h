#pragma once
// GuiGlyphCache: what FT_Load_Glyph with FT_LOAD_RENDER yields for one glyph of a
// sized face (advance, bitmap placement, the gray bitmap), kept per glyph index
// so that laying out long texts and redrawing them does not render every glyph
// again. The cache empties itself when the face or its size changes.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

struct GuiGlyph
{
    bool loaded = false;   // FT_Load_Glyph succeeded
    int advance = 0;       // advance.x >> 6
    int left = 0;          // bitmap_left
    int top = 0;           // bitmap_top
    int width = 0;         // bitmap width in pixels
    int rows = 0;
    bool gray = false;     // an 8-bit gray bitmap (FT_PIXEL_MODE_GRAY)
    std::vector<unsigned char> pixels; // rows x width coverage, only for gray bitmaps
};

class GuiGlyphCache
{
public:
    // The glyph's rendering; a failed load gives an entry with loaded false.
    // Without a face every glyph is an empty, failed one.
    const GuiGlyph& get(FT_Face face, FT_UInt index);

private:
    bool matches(FT_Face face) const;
    void reset(FT_Face face);

    FT_Face mFace = nullptr;
    FT_Size_Metrics mSize{};
    std::vector<GuiGlyph> mGlyphs;
    std::vector<bool> mKnown;
    const GuiGlyph mEmpty{};
    GuiGlyph mScratch;
};

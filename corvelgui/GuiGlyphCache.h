#pragma once
// GuiGlyphCache: what FT_Load_Glyph with FT_LOAD_RENDER yields for one glyph of a
// sized face (advance, bitmap placement, the gray bitmap), kept per glyph index,
// and the face's glyph indices of Latin-1 and kerning pairs, so that laying out
// long texts and redrawing them does not ask FreeType for every character again.
// The face's fallback face has its own glyphs beside it.
#include "GuiFontFallback.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>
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

// A glyph of the face or, for a character the face lacks, of its fallback face.
struct GuiGlyphId
{
    FT_UInt index = 0;
    bool fallback = false;
};

class GuiGlyphCache
{
public:
    // The glyph that draws `codepoint` (see GuiFontFallback.h): index 0 of the
    // face, its missing-glyph box, when neither face has one.
    GuiGlyphId find(FT_Face face, unsigned long codepoint);
    // The glyph's rendering; a failed load gives an entry with loaded false.
    // Without a face every glyph is an empty, failed one.
    const GuiGlyph& get(FT_Face face, GuiGlyphId glyph);
    // The kerning of two glyphs of one face in whole pixels; 0 across faces.
    int kerning(FT_Face face, GuiGlyphId left, GuiGlyphId right);

private:
    // The glyphs of one sized face; it empties itself when the face or its size changes.
    class FaceGlyphs
    {
    public:
        const GuiGlyph& get(FT_Face face, FT_UInt index);
        // FT_Get_Char_Index; 0 without a face.
        FT_UInt index(FT_Face face, unsigned long codepoint);
        // The x of FT_Get_Kerning (FT_KERNING_DEFAULT) in whole pixels; 0 on failure.
        int kerning(FT_Face face, FT_UInt left, FT_UInt right);

    private:
        bool matches(FT_Face face) const;
        void reset(FT_Face face);

        FT_Face mFace = nullptr;
        FT_Size_Metrics mSize{};
        std::vector<GuiGlyph> mGlyphs;
        std::vector<bool> mKnown;
        // Glyph index + 1 of the code points below 256, 0 while not looked up.
        std::vector<FT_UInt> mLatin1;
        std::unordered_map<unsigned long long, int> mKerning;
        const GuiGlyph mEmpty{};
        GuiGlyph mScratch;
    };

    FaceGlyphs mMain;
    FaceGlyphs mFallback;
};

// Inline: the field calls these for every character of a megabyte per keystroke.
inline GuiGlyphId GuiGlyphCache::find(FT_Face face, unsigned long codepoint)
{
    const FT_UInt index = mMain.index(face, codepoint);
    if (index != 0)
        return GuiGlyphId{index, false};
    const FT_UInt other = mFallback.index(GuiFallbackFace(face), codepoint);
    return other != 0 ? GuiGlyphId{other, true} : GuiGlyphId{0, false};
}

inline const GuiGlyph& GuiGlyphCache::get(FT_Face face, GuiGlyphId glyph)
{
    return glyph.fallback ? mFallback.get(GuiFallbackFace(face), glyph.index) : mMain.get(face, glyph.index);
}

inline int GuiGlyphCache::kerning(FT_Face face, GuiGlyphId left, GuiGlyphId right)
{
    if (left.fallback != right.fallback)
        return 0;
    return left.fallback ? mFallback.kerning(GuiFallbackFace(face), left.index, right.index)
                         : mMain.kerning(face, left.index, right.index);
}

/*
 * Fills its tables lazily: a glyph, a Latin-1 index or a kerning pair is asked of FreeType on
 * first use and answered from memory afterwards. Each lookup first compares the face and its size
 * with those the tables were built for and empties them all on a difference.
 */
#include "GuiGlyphCache.h"

#include <cstring>

namespace {

GuiGlyph renderGlyph(FT_Face face, FT_UInt index)
{
    GuiGlyph g;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        return g;
    // The slot belongs to the face and the next load overwrites it, so everything needed is copied
    // out.
    const FT_GlyphSlot slot = face->glyph;
    g.loaded = true;
    // FreeType counts advances in 64ths of a pixel: 640 becomes 10.
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(slot->bitmap.width);
    g.rows = static_cast<int>(slot->bitmap.rows);
    g.gray = slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    if (g.gray && g.width > 0 && g.rows > 0 && slot->bitmap.buffer) {
        g.pixels.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
        // The pitch may be negative (bottom-up rows) or wider than the row.
        for (int row = 0; row < g.rows; ++row)
            std::memcpy(&g.pixels[static_cast<size_t>(row) * static_cast<size_t>(g.width)],
                        slot->bitmap.buffer + static_cast<long>(row) * slot->bitmap.pitch,
                        static_cast<size_t>(g.width));
    }
    return g;
}

} // namespace

// The size is compared as well, because the same face handle can be given a new pixel size.
bool GuiGlyphCache::FaceGlyphs::matches(FT_Face face) const
{
    if (face != mFace)
        return false;
    const FT_Size_Metrics& m = face->size->metrics;
    return m.x_ppem == mSize.x_ppem && m.y_ppem == mSize.y_ppem && m.x_scale == mSize.x_scale &&
           m.y_scale == mSize.y_scale;
}

void GuiGlyphCache::FaceGlyphs::reset(FT_Face face)
{
    mFace = face;
    mSize = face->size->metrics;
    const size_t count = face->num_glyphs > 0 ? static_cast<size_t>(face->num_glyphs) : 0;
    mGlyphs.assign(count, GuiGlyph{});
    mKnown.assign(count, false);
    mLatin1.assign(256, 0);
    mKerning.clear();
}

// The reference lasts only until a later call resets the tables or, for an index out of range,
// reuses mScratch.
const GuiGlyph& GuiGlyphCache::FaceGlyphs::get(FT_Face face, FT_UInt index)
{
    if (!face || !face->size)
        return mEmpty;
    if (!matches(face))
        reset(face);
    if (index >= mGlyphs.size()) {
        // Outside the face's glyph range FreeType answers with an error; keep no entry.
        mScratch = renderGlyph(face, index);
        return mScratch;
    }
    if (!mKnown[index]) {
        mGlyphs[index] = renderGlyph(face, index);
        mKnown[index] = true;
    }
    return mGlyphs[index];
}

FT_UInt GuiGlyphCache::FaceGlyphs::index(FT_Face face, unsigned long codepoint)
{
    // Without a size there are no metrics to key the cache on, but the character map still
    // answers.
    if (!face || !face->size)
        return face ? FT_Get_Char_Index(face, codepoint) : 0;
    if (!matches(face))
        reset(face);
    if (codepoint >= mLatin1.size())
        return FT_Get_Char_Index(face, codepoint);
    FT_UInt& slot = mLatin1[codepoint];
    // Storing index + 1 lets a missing glyph (0) be remembered as 1, so it is not looked up again.
    if (slot == 0)
        slot = FT_Get_Char_Index(face, codepoint) + 1;
    return slot - 1;
}

int GuiGlyphCache::FaceGlyphs::kerning(FT_Face face, FT_UInt left, FT_UInt right)
{
    if (!face || !face->size)
        return 0;
    if (!matches(face))
        reset(face);
    // The left index takes the upper 32 bits, so (3, 5) and (5, 3) get different keys.
    const unsigned long long key = (static_cast<unsigned long long>(left) << 32) | right;
    const auto found = mKerning.find(key);
    if (found != mKerning.end())
        return found->second;
    FT_Vector k{0, 0};
    const int x = FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &k) == 0 ? static_cast<int>(k.x >> 6) : 0;
    // A failed query is kept as 0 too and not repeated.
    mKerning.emplace(key, x);
    return x;
}

#include "GuiGlyphCache.h"

#include <cstring>

namespace {

GuiGlyph renderGlyph(FT_Face face, FT_UInt index)
{
    GuiGlyph g;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
        return g;
    const FT_GlyphSlot slot = face->glyph;
    g.loaded = true;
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

bool GuiGlyphCache::matches(FT_Face face) const
{
    if (face != mFace)
        return false;
    const FT_Size_Metrics& m = face->size->metrics;
    return m.x_ppem == mSize.x_ppem && m.y_ppem == mSize.y_ppem && m.x_scale == mSize.x_scale &&
           m.y_scale == mSize.y_scale;
}

void GuiGlyphCache::reset(FT_Face face)
{
    mFace = face;
    mSize = face->size->metrics;
    const size_t count = face->num_glyphs > 0 ? static_cast<size_t>(face->num_glyphs) : 0;
    mGlyphs.assign(count, GuiGlyph{});
    mKnown.assign(count, false);
}

const GuiGlyph& GuiGlyphCache::get(FT_Face face, FT_UInt index)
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

// The fallback font for glyphs Vera lacks: which font draws each character,
// measuring and rendering with runs of both fonts agreeing on the width, texts
// Vera draws alone left as they were, the field's glyph lookup, and a missing
// fallback file leaving everything as without one.
#include "GuiFontFallback.h"
#include "GuiFonts.h"
#include "GuiGlyphCache.h"
#include "ft_face_support.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const SDL_Color kBlack{0, 0, 0, 255};
// The literal is split after \xBE because a hex escape takes as many hex digits as follow, and the
// "e" of "enou" is one.
const std::string kCzech = "Zasn\xC4\x9B\xC5\xBE" "enou Bobravou";
const std::string kCyrillic = "\xD0\x91\xD0\xB0\xD0\xB9\xD0\xBA\xD0\xB0\xD0\xBB";
const std::string kNoGlyph = "\xE4\xB8\x80";

// Pairs a fallback with Vera for the length of one test. The fixture opens the fallback itself and
// closes it again, so the pairing has to end before the font does.
class FontFallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(vera.get(), nullptr);
        fallback = TTF_OpenFont(kGuiFallbackFontPath, 14);
        ASSERT_NE(fallback, nullptr) << kGuiFallbackFontPath;
        GuiSetFallbackFont(vera.get(), fallback);
    }
    void TearDown() override
    {
        // Unpair before closing, or Vera would still be paired with a freed font. TearDown also
        // runs when SetUp failed, hence the check for null below.
        GuiSetFallbackFont(vera.get(), nullptr);
        if (fallback)
            TTF_CloseFont(fallback);
    }
    int plainWidth(TTF_Font* font, const std::string& text) const
    {
        // Measures with a single font, bypassing the pairing, which gives the tests an independent
        // expected width. The -1 keeps a failed measurement from passing for an empty text's 0.
        int w = -1;
        TTF_SizeUTF8(font, text.c_str(), &w, nullptr);
        return w;
    }

    guitest::ScopedFont vera;
    TTF_Font* fallback = nullptr;
};

TEST_F(FontFallback, TheMeasureAndTheRenderingAgreeOnEveryText)
{
    // In turn: Vera alone, mixed runs, Cyrillic, a character without a glyph between two Latin
    // ones, and one lone accented letter. The plain literals are wrapped in std::string because
    // the list needs one element type.
    for (const std::string& text : {std::string("Morning ride"), kCzech, kCyrillic, "x" + kNoGlyph + "y",
                                    std::string("\xC4\x9B")}) {
        int w = 0;
        int h = 0;
        ASSERT_TRUE(GuiSizeText(vera.get(), text, &w, &h)) << text;
        SDL_Surface* s = GuiRenderTextBlended(vera.get(), text, kBlack);
        ASSERT_NE(s, nullptr) << text;
        EXPECT_EQ(s->w, w) << text;
        EXPECT_EQ(s->h, h) << text;
        // The height is Vera's even for a text drawn wholly by the fallback, so a line keeps its
        // height whatever its characters are.
        EXPECT_EQ(h, TTF_FontHeight(vera.get())) << text;
        SDL_FreeSurface(s);
    }
}

TEST_F(FontFallback, EachCharacterComesFromTheFontThatHasIt)
{
    int w = 0;
    // "ě" alone is the fallback's "ě"; Latin text is Vera's own.
    ASSERT_TRUE(GuiSizeText(vera.get(), "\xC4\x9B", &w, nullptr));
    EXPECT_EQ(w, plainWidth(fallback, "\xC4\x9B"));
    ASSERT_TRUE(GuiSizeText(vera.get(), "Bobravou", &w, nullptr));
    EXPECT_EQ(w, plainWidth(vera.get(), "Bobravou"));
    // Mixed: Vera's runs and the fallback's runs side by side.
    ASSERT_TRUE(GuiSizeText(vera.get(), kCzech, &w, nullptr));
    // Three runs: "Zasn", the two accented letters together, then the rest. The plain sum holds
    // only if neighbouring characters of one font are measured as one run and nothing is added or
    // kerned where the font changes.
    EXPECT_EQ(w, plainWidth(vera.get(), "Zasn") + plainWidth(fallback, "\xC4\x9B\xC5\xBE") +
                     plainWidth(vera.get(), "enou Bobravou"));
    // A character neither has stays Vera's box.
    ASSERT_TRUE(GuiSizeText(vera.get(), kNoGlyph, &w, nullptr));
    EXPECT_EQ(w, plainWidth(vera.get(), kNoGlyph));
}

TEST_F(FontFallback, WithoutAPairingTextsAreVerasAlone)
{
    // Undoes the pairing made in SetUp; TearDown then clears it a second time.
    GuiSetFallbackFont(vera.get(), nullptr);
    EXPECT_EQ(GuiFallbackFont(vera.get()), nullptr);
    int w = 0;
    ASSERT_TRUE(GuiSizeText(vera.get(), kCzech, &w, nullptr));
    EXPECT_EQ(w, plainWidth(vera.get(), kCzech));
    EXPECT_FALSE(GuiSizeText(nullptr, kCzech, &w, nullptr));
}

TEST(FaceFallback, TheFieldsGlyphsComeFromTheFaceThatHasThem)
{
    guitest::ScopedFace vera;
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face dejavu = nullptr;
    ASSERT_EQ(FT_New_Face(library, kGuiFallbackFontPath, 0, &dejavu), 0);
    FT_Select_Charmap(dejavu, FT_ENCODING_UNICODE);
    FT_Set_Pixel_Sizes(dejavu, 0, 14);
    GuiGlyphCache cache;

    // This lookup misses before the pairing exists. The same code point is looked up again after
    // it and must then be found, so a miss must not be remembered across a change of fallback.
    EXPECT_EQ(cache.find(vera.get(), 0x11B).index, 0u) << "no fallback: the box";
    GuiSetFallbackFace(vera.get(), dejavu);
    const GuiGlyphId e = cache.find(vera.get(), 'e');
    EXPECT_FALSE(e.fallback);
    EXPECT_EQ(e.index, FT_Get_Char_Index(vera.get(), 'e'));
    const GuiGlyphId ecaron = cache.find(vera.get(), 0x11B);
    EXPECT_TRUE(ecaron.fallback);
    EXPECT_EQ(ecaron.index, FT_Get_Char_Index(dejavu, 0x11B));
    // Loads the expected glyph into the face's slot, which holds one glyph at a time; the metrics
    // below are read from there.
    ASSERT_EQ(FT_Load_Glyph(dejavu, ecaron.index, FT_LOAD_RENDER), 0);
    const GuiGlyph& g = cache.get(vera.get(), ecaron);
    EXPECT_TRUE(g.loaded);
    // FreeType gives the advance in 26.6 fixed point, so the shift by 6 yields whole pixels: 640
    // becomes 10.
    EXPECT_EQ(g.advance, static_cast<int>(dejavu->glyph->advance.x >> 6));
    EXPECT_EQ(g.rows, static_cast<int>(dejavu->glyph->bitmap.rows));
    // The two indices belong to different faces, so looking both up in one face's kerning table
    // would pair unrelated glyphs.
    EXPECT_EQ(cache.kerning(vera.get(), e, ecaron), 0) << "no kerning across faces";
    const GuiGlyphId none = cache.find(vera.get(), 0x4E00);
    EXPECT_FALSE(none.fallback);
    EXPECT_EQ(none.index, 0u);

    // The order matters: unpair, then release the face, then the library, which would take any
    // face still open down with it.
    GuiSetFallbackFace(vera.get(), nullptr);
    FT_Done_Face(dejavu);
    FT_Done_FreeType(library);
}

TEST(DefaultFallback, AMissingFileChangesNothing)
{
    guitest::ScopedDefaultFont font;
    EXPECT_FALSE(GuiOpenDefaultFallback("/nonexistent/DejaVuSans.ttf", 14));
    EXPECT_EQ(GuiFallbackFont(GuiDefaultFont), nullptr);
    int w = 0;
    ASSERT_TRUE(GuiSizeText(GuiDefaultFont, kCzech, &w, nullptr));
    int plain = 0;
    TTF_SizeUTF8(GuiDefaultFont, kCzech.c_str(), &plain, nullptr);
    EXPECT_EQ(w, plain);
    SDL_Surface* s = GuiRenderTextBlended(GuiDefaultFont, kCzech, kBlack);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, plain);
    SDL_FreeSurface(s);

    // A failed attempt must not block a later one: the real file still opens, and closing it
    // removes the pairing again.
    ASSERT_TRUE(GuiOpenDefaultFallback(kGuiFallbackFontPath, 14));
    EXPECT_NE(GuiFallbackFont(GuiDefaultFont), nullptr);
    GuiCloseDefaultFallback();
    EXPECT_EQ(GuiFallbackFont(GuiDefaultFont), nullptr);
}

} // namespace

// Letters the main font lacks, drawn from the fallback font in a real window:
// a Czech, a Greek and a Cyrillic name in a label, a tree list row, a list row
// and the text field show no missing-glyph box, while the same text without the
// fallback does (so the search for the box is shown to find one).
#include "GuiFontFallback.h"
#include "GuiFonts.h"
#include "GuiLabel.h"
#include "GuiListCtrl.h"
#include "GuiTextCtrl.h"
#include "GuiTreeListCtrl.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kBlack{0, 0, 0, 255};
// A character neither Vera nor DejaVu Sans has: it always draws the box.
const char kNoGlyph[] = "\xE4\xB8\x80";
const int kW = 360;
const int kH = 26;

// The darkness (255 - grey) of a box of the window.
struct Ink
{
    int w = 0;
    int h = 0;
    std::vector<int> dark;
    int at(int x, int y) const { return dark[static_cast<size_t>(y * w + x)]; }
};

Ink readInk(SDL_Renderer* renderer, const SDL_Rect& r)
{
    Ink ink;
    std::vector<Uint32> pixels(static_cast<size_t>(r.w * r.h));
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA8888, pixels.data(), r.w * 4) != 0)
        return ink;
    ink.w = r.w;
    ink.h = r.h;
    for (Uint32 p : pixels) {
        const int grey = (static_cast<int>(p >> 24) + static_cast<int>((p >> 16) & 255) +
                          static_cast<int>((p >> 8) & 255)) / 3;
        ink.dark.push_back(255 - grey);
    }
    return ink;
}

// The inked part of a picture of one glyph.
Ink cropped(const Ink& ink)
{
    int left = ink.w, right = -1, top = ink.h, bottom = -1;
    for (int y = 0; y < ink.h; ++y)
        for (int x = 0; x < ink.w; ++x)
            if (ink.at(x, y) > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Ink out;
    if (right < 0)
        return out;
    out.w = right - left + 1;
    out.h = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.dark.push_back(ink.at(x, y));
    return out;
}

// Whether `box` shows anywhere in `text`: nearly all its pixels alike (a
// neighbour's accent may reach into its corner).
bool showsBox(const Ink& text, const Ink& box)
{
    const int needed = box.w * box.h * 9 / 10;
    for (int oy = 0; oy + box.h <= text.h; ++oy)
        for (int ox = 0; ox + box.w <= text.w; ++ox) {
            int alike = 0;
            for (int y = 0; y < box.h; ++y)
                for (int x = 0; x < box.w; ++x)
                    alike += std::abs(text.at(ox + x, oy + y) - box.at(x, y)) <= 60 ? 1 : 0;
            if (alike >= needed)
                return true;
        }
    return false;
}

struct Name
{
    const char* language;
    const char* text;
};

const Name kNames[] = {
    {"Czech", "Zasn\xC4\x9B\xC5\xBE" "enou Bobravou"},
    {"Greek", "\xCE\x9F\xCE\xBB\xCF\x8D\xCE\xBC\xCF\x80\xCE\xBF\xCF\x82"},
    {"Cyrillic", "\xD0\x91\xD0\xB0\xD0\xB9\xD0\xBA\xD0\xB0\xD0\xBB"},
};

class GlyphFallbackOnX11 : public guitest::X11WindowTest, public ::testing::WithParamInterface<Name>
{
protected:
    void SetUp() override
    {
        openWindow("fallback", kW + 40, 300, kWhite);
        ASSERT_NE(GuiDefaultFont, nullptr);
        ASSERT_NE(GuiDefaultFace, nullptr);
        ASSERT_NE(GuiFallbackFont(GuiDefaultFont), nullptr) << "fonts-dejavu-core installs " << kGuiFallbackFontPath;
        ASSERT_NE(GuiFallbackFace(GuiDefaultFace), nullptr);
    }

    // Each way of drawing a text: a control at (20, y) showing `text`, and the
    // window box its text lies in.
    using Show = std::function<SDL_Rect(const std::string& text, int y)>;

    SDL_Rect label(const std::string& text, int y)
    {
        window->addChild(new GuiLabel(nullptr, -1, 20, y, kW, kH, kWhite, text, GuiDefaultFont, 0));
        return SDL_Rect{20, y, kW, kH};
    }
    SDL_Rect treeRow(const std::string& text, int y)
    {
        auto* tree = window->addChild(new GuiTreeListCtrl(nullptr, -1, 20, y, kW, 60, kWhite, GuiDefaultFont));
        tree->addColumn("Name", kW - 20);
        tree->addItem(-1, 1, {text});
        // Below the header, left of the column's separator, above the row's line.
        return SDL_Rect{20, y + tree->mRowHeight, kW - 60, tree->mRowHeight - 1};
    }
    SDL_Rect listRow(const std::string& text, int y)
    {
        auto* list = window->addChild(new GuiListCtrl(nullptr, -1, 20, y, kW, 60, kWhite, GuiDefaultFont));
        list->addItem(1, text);
        return SDL_Rect{22, y + 2, kW - 40, 20};
    }
    SDL_Rect field(const std::string& text, int y)
    {
        auto* f = window->addChild(new GuiTextCtrl(nullptr, -1, 20, y, kW, kH, kWhite, GuiDefaultFace, 0));
        f->setText(text);
        return SDL_Rect{22, y + 2, kW - 4, kH - 4};
    }

    // Draws the missing-glyph box and the name with the fallback through
    // `show`, then the name without the fallback, in frames of the real loop,
    // and reads each back before its frame is shown.
    void drawThree(const Show& show, const std::string& name, Ink& box, Ink& with, Ink& without)
    {
        TTF_Font* font = GuiFallbackFont(GuiDefaultFont);
        FT_Face face = GuiFallbackFace(GuiDefaultFace);
        const SDL_Rect boxRect = show(kNoGlyph, 10);
        const SDL_Rect withRect = show(name, 80);
        SDL_Rect withoutRect{};
        engine->drawWindows = false;
        runUntil([&](int frame) {
            window->update(SDL_GetTicks());
            window->render(aw->renderer);
            if (frame == 3) {
                box = cropped(readInk(aw->renderer, boxRect));
                with = readInk(aw->renderer, withRect);
                GuiSetFallbackFont(GuiDefaultFont, nullptr);
                GuiSetFallbackFace(GuiDefaultFace, nullptr);
                withoutRect = show(name, 160);
            }
            if (frame == 6)
                without = readInk(aw->renderer, withoutRect);
            SDL_RenderPresent(aw->renderer);
            return frame < 6;
        });
        GuiSetFallbackFont(GuiDefaultFont, font);
        GuiSetFallbackFace(GuiDefaultFace, face);
    }

    void expectNoBox(const Show& show)
    {
        const Name& name = GetParam();
        Ink box, with, without;
        drawThree(show, name.text, box, with, without);
        ASSERT_GT(box.w, 2) << "the box is drawn";
        ASSERT_LT(box.w, 20) << "and nothing else";
        ASSERT_GT(box.h, 4);
        EXPECT_TRUE(showsBox(without, box)) << name.language << " without the fallback shows the box";
        EXPECT_FALSE(showsBox(with, box)) << name.language << " with the fallback";
    }
};

TEST_P(GlyphFallbackOnX11, Label)
{
    expectNoBox([this](const std::string& text, int y) { return label(text, y); });
}

TEST_P(GlyphFallbackOnX11, TreeListRow)
{
    expectNoBox([this](const std::string& text, int y) { return treeRow(text, y); });
}

TEST_P(GlyphFallbackOnX11, ListRow)
{
    expectNoBox([this](const std::string& text, int y) { return listRow(text, y); });
}

TEST_P(GlyphFallbackOnX11, TextField)
{
    expectNoBox([this](const std::string& text, int y) { return field(text, y); });
}

INSTANTIATE_TEST_SUITE_P(Names, GlyphFallbackOnX11, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<Name>& info) { return std::string(info.param.language); });

} // namespace

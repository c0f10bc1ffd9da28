// GuiTextCtrl drawing: white background, the selection, the glyphs of the lines
// that lie wholly inside the view (one small texture each, retired after the
// frame), the blinking caret and the scroll bars.
#include "GuiTextCtrl.h"

#include "GuiDrawColor.h"
#include "GuiEngine.h"
#include "GuiTicks.h"

#include <algorithm>

namespace {

const SDL_Color kBackground{255, 255, 255, 255};
const SDL_Color kSelection{0, 0, 255, 255};
const SDL_Color kTextColor{0, 0, 0, 255};
const SDL_Color kSelectedTextColor{255, 255, 255, 255};
const SDL_Color kCaretColor{0, 0, 0, 255};
const SDL_Color kTrackColor{230, 230, 230, 255};
const SDL_Color kThumbColor{160, 160, 160, 255};
const int kCaretWidth = 2;
const unsigned kSteadyCaretMs = 999;
const unsigned kBlinkMs = 499;

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceilDiv(int a, int b)
{
    return -floorDiv(-a, b);
}

// The glyph's coverage as alpha over one colour.
SDL_Surface* glyphSurface(const GuiGlyph& g, SDL_Color c)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, g.width, g.rows, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    for (int row = 0; row < g.rows; ++row) {
        Uint8* out = static_cast<Uint8*>(s->pixels) + row * s->pitch;
        const unsigned char* in = &g.pixels[static_cast<size_t>(row) * static_cast<size_t>(g.width)];
        for (int col = 0; col < g.width; ++col, out += 4) {
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = in[col];
        }
    }
    return s;
}

void drawGlyph(SDL_Renderer* renderer, const GuiGlyph& g, int x, int y, SDL_Color c)
{
    SDL_Surface* surface = glyphSurface(g, c);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (surface)
        SDL_FreeSurface(surface);
    if (!texture) {
        SDL_Log("Textfeld: Zeichen konnte nicht gezeichnet werden: %s", SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{x, y, g.width, g.rows};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    retireTexture(renderer, texture);
}

bool overlaps(int a, int aLength, int b, int bLength)
{
    return a < b + bLength && b < a + aLength;
}

} // namespace

void GuiTextCtrl::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const SDL_Rect box{mX, mY, mW, mH};
    GuiSetDrawColor(renderer, kBackground);
    SDL_RenderFillRect(renderer, &box);
    const SDL_Rect clip{mX, mY, viewWidth(), viewHeight()};
    SDL_RenderSetClipRect(renderer, &clip);
    const int lh = lineHeight();
    // Without a line height there are no lines to draw.
    if (lh >= 1) {
        const int s = mScrollY;
        const int kmin = s < 2 ? 0 : ceilDiv(s - 2, lh);
        const int kmax = floorDiv(s + viewHeight() - lh - 2, lh);
        const int firstTop = mY + 2 + std::max(0, kmin * lh);
        const int lastTop = mY + 2 + std::max(0, kmax * lh);
        if (firstTop < lastTop + lh) {
            if (mFocused)
                renderSelection(renderer);
            renderGlyphs(renderer, firstTop, lastTop);
            renderCaret(renderer, firstTop, lastTop);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (mMultiline)
        renderScrollbars(renderer);
}

void GuiTextCtrl::renderSelection(SDL_Renderer* renderer)
{
    if (!hasSelection() || mChars.empty())
        return;
    const int lh = lineHeight();
    const int count = static_cast<int>(mChars.size());
    const int from = std::clamp(std::min(mSelStart, mSelEnd), 0, count);
    const int to = std::clamp(std::max(mSelStart, mSelEnd), 0, count);
    // Rectangles of lines outside the view would be clipped away: start at the view.
    const size_t first = std::max(static_cast<size_t>(from), firstEntryReaching(mY + mScrollY));
    GuiSetDrawColor(renderer, kSelection);
    for (size_t i = first; i < static_cast<size_t>(to); ++i) {
        const int top = lineTop(mChars[i]) - mScrollY;
        if (top >= mY + viewHeight())
            break;
        const SDL_Rect r{mChars[i].x - mScrollX, top, std::max(1, rightEdge(i) - mChars[i].x), lh};
        SDL_RenderFillRect(renderer, &r);
    }
}

void GuiTextCtrl::renderGlyphs(SDL_Renderer* renderer, int firstTop, int lastTop)
{
    const int viewW = viewWidth();
    const int viewH = viewHeight();
    const auto begin = std::partition_point(mChars.begin(), mChars.end(),
                                            [&](const CharMetrics& c) { return lineTop(c) < firstTop; });
    for (size_t i = static_cast<size_t>(begin - mChars.begin()); i < mChars.size(); ++i) {
        const CharMetrics& c = mChars[i];
        if (lineTop(c) > lastTop)
            break;
        if (c.codepoint == '\t' || c.codepoint == '\n')
            continue;
        const int sx = c.x - mScrollX;
        if (!overlaps(sx, std::max(1, rightEdge(i) - c.x), mX, viewW))
            continue;
        const GuiGlyph& g = mGlyphs.get(mFace, mGlyphs.index(mFace, static_cast<unsigned long>(c.codepoint)));
        if (!g.gray || g.width <= 0 || g.rows <= 0)
            continue;
        const int gy = c.y - mScrollY - g.top - 3;
        if (!overlaps(sx, g.width, mX, viewW) || !overlaps(gy, g.rows, mY, viewH))
            continue;
        drawGlyph(renderer, g, sx, gy, isIndexSelected(static_cast<int>(i)) ? kSelectedTextColor : kTextColor);
    }
}

void GuiTextCtrl::renderCaret(SDL_Renderer* renderer, int firstTop, int lastTop)
{
    if (!mActive || mSelStart != mSelEnd)
        return;
    int x = mX + 5;
    int top = mY + 2;
    if (!mChars.empty()) {
        int baseline = 0;
        caretPoint(x, baseline);
        top = baseline - ascent() - 3;
    }
    if (top < firstTop || top > lastTop)
        return;
    const unsigned now = GuiGetTicks();
    if (now - mLastActivity > kSteadyCaretMs) {
        if (now - mLastBlink > kBlinkMs) {
            mCaretVisible = !mCaretVisible;
            mLastBlink = now;
        }
        if (!mCaretVisible)
            return;
    } else {
        mCaretVisible = true;
    }
    const SDL_Rect r{x - mScrollX, top - mScrollY, kCaretWidth, lineHeight()};
    GuiSetDrawColor(renderer, kCaretColor);
    SDL_RenderFillRect(renderer, &r);
}

void GuiTextCtrl::renderScrollbars(SDL_Renderer* renderer)
{
    if (mVScroll.visible)
        mVScroll.render(renderer, kTrackColor, kThumbColor);
    if (mHScroll.visible)
        mHScroll.render(renderer, kTrackColor, kThumbColor);
    if (mVScroll.visible && mHScroll.visible) {
        const SDL_Rect corner{mVScroll.track.x, mHScroll.track.y, SCROLLBAR_THICKNESS, SCROLLBAR_THICKNESS};
        GuiSetDrawColor(renderer, kTrackColor);
        SDL_RenderFillRect(renderer, &corner);
    }
}

// GuiTextCtrl drawing: white background, the selection, the glyphs of the lines
// that lie wholly inside the view (composed into one layer, its texture retired
// after the frame), the blinking caret and the scroll bars.
#include "GuiTextCtrl.h"

#include "GuiDrawColor.h"
#include "GuiTextureRetire.h"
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
// Compared with > below, so in whole milliseconds blinking starts 1000 ms after the last activity,
// and kBlinkMs likewise allows a toggle after 500.
const unsigned kSteadyCaretMs = 999;
const unsigned kBlinkMs = 499;

int floorDiv(int a, int b)
{
    // b must be above 0. floorDiv(-33, 16) is -((33 + 15) / 16) = -3, and ceilDiv(33, 16) turns
    // that into 3.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceilDiv(int a, int b)
{
    return -floorDiv(-a, b);
}

// The glyphs of one draw, composed into one transparent layer over the view that
// goes to the renderer as a single texture: a texture per glyph costs far more
// than the glyph itself once a view holds a few thousand of them.
class GlyphLayer
{
public:
    GlyphLayer(SDL_Renderer* renderer, const SDL_Rect& view) : mRenderer(renderer), mView(view) {}
    ~GlyphLayer()
    {
        if (mSurface)
            SDL_FreeSurface(mSurface);
    }
    // The layer owns mSurface; a copy would free it twice.
    GlyphLayer(const GlyphLayer&) = delete;
    GlyphLayer& operator=(const GlyphLayer&) = delete;

    // Lays the glyph's coverage, as alpha of colour c, over what the layer holds.
    void add(const GuiGlyph& g, int x, int y, SDL_Color c)
    {
        // The surface is made by the first glyph that gets this far, so a view without visible
        // glyphs costs no texture.
        if (!mSurface && !create())
            return;
        const int x0 = std::max(x, mView.x);
        const int x1 = std::min(x + g.width, mView.x + mView.w);
        const int y0 = std::max(y, mView.y);
        const int y1 = std::min(y + g.rows, mView.y + mView.h);
        for (int py = y0; py < y1; ++py) {
            // Glyph rows lie g.width bytes apart with one byte of coverage per pixel, while
            // surface rows lie pitch bytes apart at 4 bytes per pixel. out starts at the clipped
            // corner, but in starts at the row's first column; the index px - x skips the columns
            // cut off on the left.
            const unsigned char* in = &g.pixels[static_cast<size_t>(py - y) * static_cast<size_t>(g.width)];
            Uint8* out = static_cast<Uint8*>(mSurface->pixels) + (py - mView.y) * mSurface->pitch + (x0 - mView.x) * 4;
            for (int px = x0; px < x1; ++px, out += 4)
                blendOver(out, c, in[px - x]);
        }
    }
    void draw()
    {
        if (!mSurface)
            return;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(mRenderer, mSurface);
        if (!texture) {
            SDL_Log("Textfeld: Text konnte nicht gezeichnet werden: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(mRenderer, texture, nullptr, &mView);
        // The copy may still wait in SDL's render queue, so the texture is handed on rather than
        // destroyed here.
        retireTexture(mRenderer, texture);
    }

private:
    bool create()
    {
        // RGBA32 means that the bytes lie in the order R, G, B, A on any platform, which blendOver
        // relies on.
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, mView.w, mView.h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!mSurface) {
            SDL_Log("Textfeld: Text konnte nicht gezeichnet werden: %s", SDL_GetError());
            return false;
        }
        SDL_memset(mSurface->pixels, 0, static_cast<size_t>(mSurface->pitch) * static_cast<size_t>(mView.h));
        return true;
    }
    // Straight-alpha "over": a glyph alone keeps its colour and coverage exactly.
    static void blendOver(Uint8* out, SDL_Color c, unsigned a)
    {
        if (a == 0)
            return;
        // Two black glyphs overlapping at coverage 128 each: below is 128 * 127 / 255 = 63 and
        // alpha 191. As below is at most 255 - a, alpha never passes 255.
        const unsigned below = out[3] * (255 - a) / 255;
        const unsigned alpha = a + below;
        const Uint8 src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<Uint8>((src[i] * a + out[i] * below) / alpha);
        out[3] = static_cast<Uint8>(alpha);
    }

    SDL_Renderer* mRenderer;
    SDL_Rect mView;
    SDL_Surface* mSurface = nullptr;
};

bool overlaps(int a, int aLength, int b, int bLength)
{
    // Half-open ranges: [0, 10) and [10, 20) only touch and do not overlap.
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
    // The background has filled the whole box, bars included; the clip now holds the text to the
    // view, and is lifted again before the bars, which lie beside it.
    SDL_RenderSetClipRect(renderer, &clip);
    const int lh = lineHeight();
    // Without a line height there are no lines to draw.
    if (lh >= 1) {
        const int s = mScrollY;
        const int kmin = s < 2 ? 0 : ceilDiv(s - 2, lh);
        const int kmax = floorDiv(s + viewHeight() - lh - 2, lh);
        // With s = 0 and a view lower than one line, kmax is negative; max turns both tops into mY
        // + 2, so the first line is still drawn, cut off by the clip.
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
    // The selection's ends may come in either order; sorted and clamped they form the half-open
    // range [from, to) of valid indices.
    const int from = std::clamp(std::min(mSelStart, mSelEnd), 0, count);
    const int to = std::clamp(std::max(mSelStart, mSelEnd), 0, count);
    // Rectangles of lines outside the view would be clipped away: start at the view.
    const size_t first = std::max(static_cast<size_t>(from), firstEntryReaching(mY + mScrollY));
    GuiSetDrawColor(renderer, kSelection);
    for (size_t i = first; i < static_cast<size_t>(to); ++i) {
        const int top = lineTop(mChars[i]) - mScrollY;
        // Line tops never decrease along mChars, so nothing after this entry can be in view.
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
    if (viewW <= 0 || viewH <= 0)
        return;
    GlyphLayer layer(renderer, SDL_Rect{mX, mY, viewW, viewH});
    // Both tops are unscrolled, like lineTop. A line cut by the view's upper edge lies before
    // firstTop and is passed over here.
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
        layer.add(g, sx, gy, isIndexSelected(static_cast<int>(i)) ? kSelectedTextColor : kTextColor);
    }
    layer.draw();
}

void GuiTextCtrl::renderCaret(SDL_Renderer* renderer, int firstTop, int lastTop)
{
    if (!mActive || mSelStart != mSelEnd)
        return;
    // Where an empty field's first character would stand: the layout's left inset, and the top
    // that lineTop gives for the first baseline.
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
        // After activity the caret shows at once, and the next blink begins by hiding it.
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
        // With both bars shown, the square at the vertical track's x and the horizontal track's y
        // gets the track colour, so that no white background shows there.
        const SDL_Rect corner{mVScroll.track.x, mHScroll.track.y, SCROLLBAR_THICKNESS, SCROLLBAR_THICKNESS};
        GuiSetDrawColor(renderer, kTrackColor);
        SDL_RenderFillRect(renderer, &corner);
    }
}

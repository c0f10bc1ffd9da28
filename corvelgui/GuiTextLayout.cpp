// GuiTextCtrl layout and drawing: one CharMetrics per code point in window pixels
// (tabs, newlines, word wrap, password masking, kerning), the content extents,
// the scroll bars and offsets, the mouse hit test, keeping the caret in view,
// scrolling while a selecting drag nears the edges; then the white background,
// the selection, the glyphs of the lines wholly inside the view (composed into
// one layer), the blinking caret and the scroll bars.
//
// Baselines never decrease along mChars (a wrap only moves entries down to the
// line that follows), so lookups by line use binary searches.
//
// A field without a face lays every character out with no width and no line
// height; everything that divides by or steps in lines checks for that.
//
// [SECTION] Layout: face metrics, characters, extents, scroll bars, hit test, scrolling
// [SECTION] Drawing: background, selection, glyph layer, caret, scroll bars

#include "GuiTextCtrl.h"

#include "GuiDrawColor.h"
#include "GuiTextureRetire.h"
#include "GuiTicks.h"

#include <algorithm>
#include <cstdlib>

// [SECTION] Layout: face metrics, characters, extents, scroll bars, hit test, scrolling

namespace {

const int kInset = 5;
const int kTabWidth = 40;
const int kCaretMargin = 20;
const int kAutoScrollZone = 24;
const unsigned kBullet = 0x2022;

bool sameLine(const CharMetrics& a, const CharMetrics& b)
{
    return a.y == b.y;
}

// The face's glyphs, and its fallback's, as the layout measures them.
class FaceMeasure
{
public:
    // FT_HAS_KERNING reads through the face, so the null test has to come first; without a face
    // mKerning stays false and no kerning is asked for.
    FaceMeasure(GuiGlyphCache& cache, FT_Face face)
        : mCache(cache), mFace(face), mKerning(face && FT_HAS_KERNING(face))
    {
    }
    GuiGlyphId glyph(int codepoint) { return mCache.find(mFace, static_cast<unsigned long>(codepoint)); }
    GuiGlyphMetrics metrics(GuiGlyphId id)
    {
        const GuiGlyph& g = mCache.get(mFace, id);
        return g.loaded ? GuiGlyphMetrics{g.advance, g.width, g.left} : GuiGlyphMetrics{};
    }
    int kerning(GuiGlyphId left, GuiGlyphId right) { return mKerning ? mCache.kerning(mFace, left, right) : 0; }

private:
    GuiGlyphCache& mCache;
    FT_Face mFace;
    bool mKerning;
};

} // namespace

// ---- face metrics ------------------------------------------------------------------

int GuiTextCtrl::ascent() const
{
    // FreeType gives 26.6 fixed-point values, 64 units to the pixel: 864 is 13.5 pixels and the
    // shift yields 13.
    return mFace && mFace->size ? static_cast<int>(mFace->size->metrics.ascender >> 6) : 0;
}

int GuiTextCtrl::descent() const
{
    // The descender is negative below the baseline and the shift rounds down before the sign is
    // turned, so -200 becomes -4 and then 4: a part of a pixel counts as a whole one.
    return mFace && mFace->size ? static_cast<int>(-(mFace->size->metrics.descender >> 6)) : 0;
}

int GuiTextCtrl::lineHeight() const
{
    return mFace && mFace->size ? std::max(0, static_cast<int>(mFace->size->metrics.height >> 6)) : 0;
}

int GuiTextCtrl::floorToLines(int v) const
{
    const int lh = lineHeight();
    // With lines of 16 pixels, 50 becomes 48. Without a line height the value passes unchanged,
    // which also avoids a division by zero.
    return lh < 1 ? v : v / lh * lh;
}

int GuiTextCtrl::lineTop(const CharMetrics& c) const
{
    // The baseline of the first line is mY + ascent() + kInset, so its top comes out at mY + 2;
    // render builds its line grid on that same value.
    return c.y - ascent() - 3;
}

unsigned GuiTextCtrl::maskCodepoint() const
{
    return mFace && FT_Get_Char_Index(mFace, kBullet) != 0 ? kBullet : '*';
}

// ---- layout ------------------------------------------------------------------------

void GuiTextCtrl::refreshLayout()
{
    updateCharPositions_FT(mFace, mText);
    invalidate();
    if (mMultiline)
        updateScrollbarsLayout();
}

void GuiTextCtrl::updateCharPositions_FT(FT_Face face, const std::string& text)
{
    GuiCharLayoutOptions options;
    options.left = mX + kInset;
    options.baseline = mY + ascent() + kInset;
    options.lineHeight = lineHeight();
    // With mX = 10 and mW = 200, left is 15 and the limit 193; in a very narrow control max keeps
    // the limit one pixel right of left.
    options.wrapLimit = options.left + std::max(1, mW - 22);
    options.wordWrap = mWordWrap;
    options.password = mPassword;
    options.mask = static_cast<int>(maskCodepoint());
    options.tabWidth = kTabWidth;
    FaceMeasure measure(mGlyphs, face);
    // Fills mChars; the extents are taken from it next, and the bars from the extents, so these
    // steps cannot change places.
    mCodepointCount = GuiLayoutChars(text, options, measure, mChars);
    computeExtents();
    invalidate();
    if (mMultiline)
        updateScrollbarsLayout();
}

// An entry reaches to the start of its neighbour on the same line, which takes in any spacing
// between the two. The last entry of a line has its own width, at least 1 pixel, so that even a
// zero-width one covers something.
int GuiTextCtrl::rightEdge(size_t i) const
{
    const CharMetrics& c = mChars[i];
    if (i + 1 < mChars.size() && sameLine(mChars[i + 1], c))
        return mChars[i + 1].x;
    return c.x + std::max(1, c.width);
}

void GuiTextCtrl::computeExtents()
{
    const int below = descent();
    int right = mX;
    int bottom = 0;
    for (size_t i = 0; i < mChars.size(); ++i) {
        right = std::max(right, rightEdge(i));
        bottom = std::max(bottom, mChars[i].y + below);
    }
    // mContentBottom stays in window coordinates, while width and height count from the control's
    // corner: with mY = 20 and bottom = 100 the height is 90, including 10 pixels added below.
    mContentBottom = bottom;
    mContentWidth = std::max(0, right - mX);
    mContentHeight = std::max(0, bottom + 10 - mY);
}

// ---- scroll bars -------------------------------------------------------------------

int GuiTextCtrl::snappedMaxScrollY(int content, int view) const
{
    // content = 205 and view = 100 leave 105 pixels, which lines of 16 snap to 96; content shorter
    // than the view gives 0.
    return floorToLines(std::max(0, content - view));
}

int GuiTextCtrl::viewWidth() const
{
    return widthBesideBars();
}

int GuiTextCtrl::viewHeight() const
{
    return heightAboveBars();
}

void GuiTextCtrl::updateScrollbarsLayout()
{
    invalidate();
    if (mMultiline)
        layoutBars(SDL_Rect{mX, mY, mW, mH}, mContentWidth, mContentHeight, !mWordWrap);
}

void GuiTextCtrl::onScrolled()
{
    invalidate();
    if (mMultiline)
        updateScrollbarsLayout();
}

// ---- lookups by line -----------------------------------------------------------------

size_t GuiTextCtrl::firstEntryReaching(int top) const
{
    // top is a content coordinate, with the scroll offset already added. For line tops 22, 38 and
    // 54 with a height of 16, top = 40 passes over the first line (38 < 40) and gives the first
    // entry of the second; when no line reaches that far the result is mChars.size().
    const int lh = lineHeight();
    const auto it = std::partition_point(mChars.begin(), mChars.end(),
                                         [&](const CharMetrics& c) { return lineTop(c) + lh < top; });
    return static_cast<size_t>(it - mChars.begin());
}

std::pair<size_t, size_t> GuiTextCtrl::lineRange(int lineY) const
{
    // The line is matched with one pixel of tolerance, so lineY = 100 takes baselines 99 to 101.
    // The second search starts at first, and a line that does not exist gives an empty range.
    const auto first = std::partition_point(mChars.begin(), mChars.end(),
                                            [&](const CharMetrics& c) { return c.y < lineY - 1; });
    const auto end = std::partition_point(first, mChars.end(), [&](const CharMetrics& c) { return c.y <= lineY + 1; });
    return {static_cast<size_t>(first - mChars.begin()), static_cast<size_t>(end - mChars.begin())};
}

int GuiTextCtrl::nearestOnLine(int lineY, int x) const
{
    const auto [first, end] = lineRange(lineY);
    int best = -1;
    int bestDistance = 0;
    for (size_t i = first; i < end; ++i) {
        const int distance = std::abs(mChars[i].x - x);
        // The strict comparison lets the earlier entry win a tie: with entries at 10 and 20, x =
        // 15 picks the one at 10. An empty line range leaves best at -1.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void GuiTextCtrl::caretPoint(int& x, int& baseline) const
{
    if (mCursor >= 0 && mCursor < static_cast<int>(mChars.size())) {
        x = mChars[static_cast<size_t>(mCursor)].x;
        baseline = mChars[static_cast<size_t>(mCursor)].y;
        return;
    }
    // A cursor outside the entries stands behind the last one. back() needs at least one entry, so
    // callers test for an empty mChars first.
    const CharMetrics& last = mChars.back();
    x = last.x + last.width;
    baseline = last.y;
}

// ---- hit test ------------------------------------------------------------------------

int GuiTextCtrl::getCharIndexAtMouse(int mx, int my) const
{
    const int X = mx + mScrollX;
    const int Y = my + mScrollY;
    if (mChars.empty())
        return mCodepointCount;
    size_t i = firstEntryReaching(Y);
    // Below the last line, or above the top of the line found, the result is the end of the text.
    if (i == mChars.size() || lineTop(mChars[i]) > Y)
        return mCodepointCount;
    const int lineY = mChars[i].y;
    for (; i < mChars.size() && mChars[i].y == lineY; ++i) {
        const CharMetrics& c = mChars[i];
        const bool nextOnLine = i + 1 < mChars.size() && mChars[i + 1].y == lineY;
        // Each entry is split at its middle: with this one at 40 and the next at 50, X = 44 puts
        // the caret before it and X = 45 moves on to the next.
        const int mid = nextOnLine ? c.x + (mChars[i + 1].x - c.x) / 2 : c.x + c.width / 2;
        if (X < mid)
            return static_cast<int>(i);
    }
    // X is not left of any middle on the line. The loop ran at least once and stopped one entry
    // past the line, so i - 1 is the line's last entry.
    return std::min(caretAtLineEnd(static_cast<int>(i) - 1), mCodepointCount);
}

// ---- scrolling to the caret ------------------------------------------------------------

void GuiTextCtrl::ensureCursorVisible()
{
    const int lh = lineHeight();
    if (mChars.empty() || lh < 1)
        return;
    int caretX = 0;
    int baseline = 0;
    caretPoint(caretX, baseline);
    const int top = baseline - ascent() - 3;

    // The caret is kept 20 pixels from either side: with mX = 10 and a view of 200 the limit is
    // 190, so a caret at 250 scrolls to 60 and shows at 190.
    const int rightLimit = mX + widthBesideBars() - kCaretMargin;
    if (caretX - mScrollX < mX + kCaretMargin)
        mScrollX = std::max(0, caretX - (mX + kCaretMargin));
    else if (caretX - mScrollX > rightLimit)
        mScrollX = std::max(0, caretX - rightLimit);

    const int bottomLimit = mY + heightAboveBars() - kCaretMargin;
    if (top - mScrollY < mY + kCaretMargin)
        mScrollY = std::max(0, top - mY - kCaretMargin);
    else if (top + lh - mScrollY > bottomLimit)
        mScrollY = std::max(0, top + lh - bottomLimit);
    // Snapped after the margins are applied, so that the offset is a whole number of lines; the
    // limit in clampScrollToContent is snapped too, so clamping does not undo this.
    mScrollY = floorToLines(mScrollY);

    if (mWordWrap)
        mScrollX = 0;
    clampScrollToContent();
    onScrolled();
}

void GuiTextCtrl::clampScrollToContent()
{
    // std::clamp needs an upper bound no lower than 0, which the inner max ensures when the
    // content is smaller than the view.
    mScrollX = std::clamp(mScrollX, 0, std::max(0, mContentWidth - viewWidth()));
    mScrollY = std::clamp(mScrollY, 0, floorToLines(std::max(0, mContentHeight - viewHeight())));
}

namespace {

int verticalStep(int lh, int d)
{
    // d grows with the distance into or past the edge zone: 7 gives one line, 24 three, and from
    // 32 on it stays at four.
    return lh * std::clamp(d / 8, 1, 4);
}

int horizontalStep(int d)
{
    // Four pixels up to d = 19, then a quarter of d, so 80 gives 20; from 160 on the step stays at
    // 40.
    return d <= 15 ? 4 : std::min(40, d / 4);
}

} // namespace

void GuiTextCtrl::autoScrollWhileSelecting(int mx, int my)
{
    const int lh = lineHeight();
    if (lh < 1)
        return;
    const int V = viewHeight();
    const int W = viewWidth();
    const int zone = kAutoScrollZone;
    // Both zones are 24 pixels deep and d starts at 1 on their inner border: my = mY + 23 scrolls
    // up one line. In a view so low that the zones overlap, the upper one wins.
    int newY = mScrollY;
    if (my <= mY + zone - 1)
        newY = std::max(0, mScrollY - verticalStep(lh, mY - my + zone));
    else if (my >= mY + V - (zone - 1))
        newY = std::min(mScrollY + verticalStep(lh, my - (mY + V - zone)), floorToLines(std::max(0, mContentHeight - V)));
    int newX = mScrollX;
    if (mx <= mX + zone - 1) {
        newX = std::max(0, mScrollX - horizontalStep(mX - mx + zone));
    } else if (mx >= mX + W - (zone - 1)) {
        const int maxX = std::max(0, mContentWidth - W);
        const int target = mScrollX + horizontalStep(mx - (mX + W - zone));
        newX = target < maxX ? target : maxX;
    }
    newY = floorToLines(newY);
    if (newX == mScrollX && newY == mScrollY)
        return;
    mScrollX = newX;
    mScrollY = newY;
    onScrolled();
}

// [SECTION] Drawing: background, selection, glyph layer, caret, scroll bars

namespace {

const SDL_Color kBackground{255, 255, 255, 255};
const SDL_Color kSelection{0, 0, 255, 255};
const SDL_Color kTextColor{0, 0, 0, 255};
const SDL_Color kSelectedTextColor{255, 255, 255, 255};
const SDL_Color kCaretColor{0, 0, 0, 255};
const int kCaretWidth = 2;
const unsigned kSteadyCaretMs = 1000;
const unsigned kBlinkMs = 500;

int floorDiv(int a, int b)
{
    // Division that rounds toward minus infinity for b > 0, where plain / would round toward zero:
    // floorDiv(-5, 16) is -((5 + 15) / 16) = -1.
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
    GlyphLayer(const GlyphLayer&) = delete;
    GlyphLayer& operator=(const GlyphLayer&) = delete;

    // Lays the glyph's coverage, as alpha of colour c, over what the layer holds.
    void add(const GuiGlyph& g, int x, int y, SDL_Color c)
    {
        if (!mSurface && !create())
            return;
        const int x0 = std::max(x, mView.x);
        const int x1 = std::min(x + g.width, mView.x + mView.w);
        const int y0 = std::max(y, mView.y);
        const int y1 = std::min(y + g.rows, mView.y + mView.h);
        for (int py = y0; py < y1; ++py) {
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
        retireTexture(mRenderer, texture);
    }

private:
    bool create()
    {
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
        // Black at a = 128 over opaque white: below is 127, alpha 255 and each channel (0 + 255 *
        // 127) / 255 = 127. The early return above also keeps alpha from being 0 as a divisor.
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
        renderBars(renderer);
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
    if (viewW <= 0 || viewH <= 0)
        return;
    GlyphLayer layer(renderer, SDL_Rect{mX, mY, viewW, viewH});
    const auto begin = std::partition_point(mChars.begin(), mChars.end(),
                                            [&](const CharMetrics& c) { return lineTop(c) < firstTop; });
    for (size_t i = static_cast<size_t>(begin - mChars.begin()); i < mChars.size(); ++i) {
        const CharMetrics& c = mChars[i];
        if (lineTop(c) > lastTop)
            break;
        if (c.codepoint == '\t' || c.codepoint == '\n')
            continue;
        const int sx = c.x - mScrollX;
        // The entry's cell is tested first, so that glyphs far to the side are not fetched from
        // the cache; the bitmap can be wider or narrower than the cell and gets its own test
        // below.
        if (!overlaps(sx, std::max(1, rightEdge(i) - c.x), mX, viewW))
            continue;
        const GuiGlyph& g = mGlyphs.get(mFace, mGlyphs.find(mFace, static_cast<unsigned long>(c.codepoint)));
        if (!g.gray || g.width <= 0 || g.rows <= 0)
            continue;
        // Lifts the glyph by the same 3 pixels that lineTop takes off, which keeps it in step with
        // the selection and the caret.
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
    if (now - mLastActivity >= kSteadyCaretMs) {
        // The toggle happens while drawing, so the caret blinks only as often as the field is
        // rendered.
        if (now - mLastBlink >= kBlinkMs) {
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

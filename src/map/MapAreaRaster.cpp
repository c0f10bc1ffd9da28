#include "MapAreaRaster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rows of samples per pixel row, each at the centre of its share of the
// pixel's height.
constexpr int kRows = 4;
// A pixel's width in the units a row of samples is measured in.
constexpr int kUnit = 256;

// The rows of samples whose centres lie in top..bottom (pixels), within the
// rows `clipTop` to `clipBottom` (samples).
std::pair<int, int> sampleRows(double top, double bottom, int clipTop, int clipBottom)
{
    const auto row = [&](double y) {
        return int(std::ceil(std::clamp(y * kRows - 0.5, double(clipTop), double(clipBottom))));
    };
    return {row(top), row(bottom)};
}

bool isFinite(const MapCanvasPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// The inside of a shape is most of its pixels: four at a time where the
// processor has the lanes for it, each exactly as blend() leaves it.
void MapAreaRaster::blendRun(uint32_t share, unsigned char* at, int count) const
{
#if defined(__SSE2__)
    const __m128i source = _mm_setr_epi16(
        short(mSource.redBlue & 0xff), short(mSource.alphaGreen & 0xff), short(mSource.redBlue >> 16),
        short(mSource.alphaGreen >> 16), short(mSource.redBlue & 0xff), short(mSource.alphaGreen & 0xff),
        short(mSource.redBlue >> 16), short(mSource.alphaGreen >> 16));
    const __m128i added = _mm_add_epi16(_mm_mullo_epi16(source, _mm_set1_epi16(short(share))), _mm_set1_epi16(0x80));
    const __m128i keep = _mm_set1_epi16(short(256 - share)), zero = _mm_setzero_si128();
    for (; count >= 4; count -= 4, at += 16) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i low = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), keep), added), 8);
        const __m128i high = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), keep), added), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(low, high));
    }
#endif
    for (; count > 0; --count, at += 4)
        blend(mSource, share, at);
}

bool MapAreaRaster::begin(const OsmRgba& colour, double alpha)
{
    if (!mUsable || mRight <= mLeft || mBottom <= mTop || !(alpha > 0))
        return false;
    mSource = sourceOf(colour);
    mShareScale = uint32_t(std::lround(std::min(alpha, 1.0) * 65536.0 / kRows));
    if (mArea.empty()) {
        // A span may end at the clip's right edge: its cell lies there.
        mArea.assign(size_t(mRight) + 1, 0);
        mCarry.assign(size_t(mRight) + 1, 0);
        mChanges.assign(size_t(mRight) / 64 + 1, 0);
    }
    mPixelRow = -1;
    cairo_surface_flush(mSurface);
    mData = cairo_image_surface_get_data(mSurface);
    return true;
}

void MapAreaRaster::end()
{
    flushRow();
    cairo_surface_mark_dirty(mSurface);
}

void MapAreaRaster::fill(const MapPolylines& polygons, const OsmRgba& colour, double alpha)
{
    if (!std::all_of(polygons.points.begin(), polygons.points.end(), isFinite) || !begin(colour, alpha))
        return;
    mEdges.clear();
    for (const MapPolylines::Line& line : polygons.lines) {
        const MapCanvasPoint* p = polygons.points.data() + line.begin;
        const size_t n = line.end - line.begin;
        for (size_t i = 0; i + 1 < n; ++i)
            addEdge(p[i], p[i + 1]);
        if (n > 0)
            addEdge(p[n - 1], p[0]);
    }
    scanEdges();
    end();
}

void MapAreaRaster::scanEdges()
{
    mOrder.clear();
    for (size_t i = 0; i < mEdges.size(); ++i)
        mOrder.push_back(uint64_t(mEdges[i].first) << 32 | i);
    std::sort(mOrder.begin(), mOrder.end());
    mActive.clear();
    size_t next = 0;
    int row = 0;
    while (next < mOrder.size() || !mActive.empty()) {
        if (mActive.empty())
            row = std::max(row, int(mOrder[next] >> 32));
        for (; next < mOrder.size() && int(mOrder[next] >> 32) <= row; ++next)
            mActive.push_back(mEdges[mOrder[next] & 0xffffffffu]);
        // From one row to the next the order changes little: sorting by
        // insertion costs about one pass.
        for (size_t i = 0; i < mActive.size(); ++i) {
            mActive[i].crossing = fixedX(mActive[i].x);
            if (i == 0 || mActive[i - 1].crossing <= mActive[i].crossing)
                continue;
            const Edge e = mActive[i];
            size_t j = i;
            for (; j > 0 && mActive[j - 1].crossing > e.crossing; --j)
                mActive[j] = mActive[j - 1];
            mActive[j] = e;
        }
        int winding = 0, from = 0;
        size_t kept = 0;
        for (size_t i = 0; i < mActive.size(); ++i) {
            const Edge& e = mActive[i];
            if (winding == 0)
                from = e.crossing;
            winding += e.winding;
            if (winding == 0)
                addSpan(row, from, e.crossing);
            if (e.end > row + 1) {
                if (kept != i)
                    mActive[kept] = e;
                mActive[kept++].x += e.slope;
            }
        }
        ++row;
        mActive.resize(kept);
    }
}

void MapAreaRaster::fillBoxes(const std::vector<MapRegion>& boxes, const OsmRgba& colour, double alpha)
{
    if (!begin(colour, alpha))
        return;
    mBoxes.clear();
    mOrder.clear();
    for (const MapRegion& box : boxes) {
        const double left = box.left + mOffsetX, right = box.right + mOffsetX;
        const double top = box.top + mOffsetY, bottom = box.bottom + mOffsetY;
        if (!isFinite({left, top}) || !isFinite({right, bottom}))
            continue;
        const int from = fixedX(std::min(left, right)), to = fixedX(std::max(left, right));
        if (from >= to)
            continue;
        const auto [first, last] = sampleRows(std::min(top, bottom), std::max(top, bottom), mTop * kRows, mBottom * kRows);
        if (first >= last)
            continue;
        mOrder.push_back(uint64_t(first) << 32 | mBoxes.size());
        mBoxes.push_back({from, to, last});
    }
    // Swept row by row, the boxes across a row kept in order of their left
    // edges: each box is sorted once, not once for every row it covers.
    if (!std::is_sorted(mOrder.begin(), mOrder.end()))
        std::sort(mOrder.begin(), mOrder.end());
    mSpans.clear();
    size_t next = 0;
    int row = 0;
    while (next < mOrder.size() || !mSpans.empty()) {
        if (mSpans.empty())
            row = int(mOrder[next] >> 32);
        for (; next < mOrder.size() && int(mOrder[next] >> 32) <= row; ++next) {
            const Span box = mBoxes[mOrder[next] & 0xffffffffu];
            size_t j = mSpans.size();
            mSpans.push_back(box);
            for (; j > 0 && mSpans[j - 1].from > box.from; --j)
                mSpans[j] = mSpans[j - 1];
            mSpans[j] = box;
        }
        // Boxes of the row that overlap or touch are one span.
        for (size_t i = 0; i < mSpans.size();) {
            int from = mSpans[i].from, to = mSpans[i].to;
            for (++i; i < mSpans.size() && mSpans[i].from <= to; ++i)
                to = std::max(to, mSpans[i].to);
            addSpan(row, from, to);
        }
        ++row;
        mSpans.erase(std::remove_if(mSpans.begin(), mSpans.end(), [row](const Span& s) { return s.end <= row; }),
                     mSpans.end());
    }
    end();
}

void MapAreaRaster::addEdge(MapCanvasPoint a, MapCanvasPoint b)
{
    a = {a.x + mOffsetX, a.y + mOffsetY};
    b = {b.x + mOffsetX, b.y + mOffsetY};
    if (a.y == b.y)
        return;
    int winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
    }
    const auto [first, end] = sampleRows(a.y, b.y, mTop * kRows, mBottom * kRows);
    if (first >= end)
        return;
    // Measured from the nearer end, which keeps its precision when the other
    // lies far off; crossings beyond the clip are moved to its edge, where
    // they bound the same pixels.
    const double slope = (b.x - a.x) / (b.y - a.y);
    const double y = (first + 0.5) / kRows;
    const double x = y - a.y <= b.y - y ? a.x + (y - a.y) * slope : b.x + (y - b.y) * slope;
    mEdges.push_back({x, slope / kRows, first, end, winding, 0});
}

inline int MapAreaRaster::fixedX(double x) const
{
    if (!(x > mLeft))
        return mLeft * kUnit;
    if (!(x < mRight))
        return mRight * kUnit;
    return int(x * kUnit + 0.5);
}

void MapAreaRaster::addSpan(int row, int from, int to)
{
    if (from >= to)
        return;
    if (row / kRows != mPixelRow) {
        flushRow();
        mPixelRow = row / kRows;
    }
    const int first = from / kUnit, last = to / kUnit;
    mArea[size_t(first)] += (first + 1) * kUnit - from;
    mCarry[size_t(first)] += kUnit;
    mArea[size_t(last)] += to - (last + 1) * kUnit;
    mCarry[size_t(last)] -= kUnit;
    mChanges[size_t(first) / 64] |= uint64_t(1) << (first % 64);
    mChanges[size_t(last) / 64] |= uint64_t(1) << (last % 64);
    mFirstWord = std::min(mFirstWord, first / 64);
    mLastWord = std::max(mLastWord, last / 64);
}

void MapAreaRaster::flushRow()
{
    unsigned char* const row = mData + size_t(std::max(mPixelRow, 0)) * size_t(mStride);
    const auto shareOf = [&](int coverage) { return (uint32_t(coverage) * mShareScale + 32768) >> 16; };
    int covered = 0; // of the pixels after the last change
    int after = 0;   // the pixel after the last change
    for (int word = mFirstWord; word <= mLastWord; ++word) {
        for (uint64_t bits = mChanges[size_t(word)]; bits; bits &= bits - 1) {
            const int x = word * 64 + __builtin_ctzll(bits);
            if (covered > 0 && x > after)
                blendRun(shareOf(covered), row + 4 * size_t(after), x - after);
            const int coverage = covered + mArea[size_t(x)];
            if (coverage > 0 && x < mRight)
                blend(mSource, shareOf(coverage), row + 4 * size_t(x));
            covered += mCarry[size_t(x)];
            mArea[size_t(x)] = mCarry[size_t(x)] = 0;
            after = x + 1;
        }
        mChanges[size_t(word)] = 0;
    }
    mFirstWord = int(mChanges.size());
    mLastWord = -1;
}

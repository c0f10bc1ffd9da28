// The pixels the map's own scan converters draw into: the ARGB32 image a
// context reaches through a plain translation, with the OVER operator and at
// most one whole-pixel clip rectangle. Elsewhere (other surfaces, scaled or
// rotated contexts) it is not usable and the caller draws with cairo.
#pragma once

#include "OsmFeature.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class MapRasterTarget
{
public:
    explicit MapRasterTarget(cairo_t* cr);

    bool isUsable() const { return mUsable; }

protected:
    // The source at full opacity as two pairs of channels: red and blue,
    // alpha and green, eight bits each in 16-bit lanes.
    struct Source
    {
        uint32_t redBlue, alphaGreen;
    };
    static Source sourceOf(const OsmRgba& colour);

    // Blends the source over the pixel at a share of 0..256: the pixel
    // becomes source * share / 256 + what was there * (1 - share / 256), as
    // OVER leaves it for a source of that opacity.
    static void blend(const Source& source, uint32_t share, unsigned char* at)
    {
        uint32_t pixel;
        std::memcpy(&pixel, at, 4);
        const uint32_t keep = 256 - share;
        const uint32_t redBlue = ((source.redBlue * share + (pixel & 0xff00ffu) * keep + 0x800080u) >> 8) & 0xff00ffu;
        const uint32_t alphaGreen =
            ((source.alphaGreen * share + ((pixel >> 8) & 0xff00ffu) * keep + 0x800080u) >> 8) & 0xff00ffu;
        pixel = redBlue | alphaGreen << 8;
        std::memcpy(at, &pixel, 4);
    }

    // The share a pixel of coverage `coverage` (0..255) blends at, in
    // 65536ths of `scale` (coverage * scale at most 2^24).
    static uint32_t shareOf(uint32_t coverage, uint32_t scale) { return (coverage * scale + 32768) >> 16; }

    // Blends the source over four pixels in a row, each as blend() does at
    // the share of its coverage, a byte of `coverages` (the first pixel's
    // the lowest).
    static void blendFour(const Source& source, uint32_t coverages, uint32_t scale, unsigned char* at)
    {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i coverage = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(coverages)), zero);
        // The scale as 2^16 high + low: coverage * low fits in two 16-bit
        // halves, and each channel's sum in 16 bits.
        const __m128i low = _mm_set1_epi16(short(scale & 0xffff));
        const __m128i shares =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(coverage, _mm_set1_epi16(short(scale >> 16))),
                                        _mm_mulhi_epu16(coverage, low)),
                          _mm_srli_epi16(_mm_mullo_epi16(coverage, low), 15));
        const __m128i colour =
            _mm_unpacklo_epi8(_mm_set1_epi32(int(source.redBlue | source.alphaGreen << 8)), zero);
        const __m128i pairs = _mm_unpacklo_epi16(shares, shares);
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i first = blendTwo(colour, _mm_unpacklo_epi32(pairs, pairs), _mm_unpacklo_epi8(pixels, zero));
        const __m128i second = blendTwo(colour, _mm_unpackhi_epi32(pairs, pairs), _mm_unpackhi_epi8(pixels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(first, second));
#else
        for (int i = 0; i < 4; ++i, coverages >>= 8)
            blend(source, shareOf(coverages & 0xff, scale), at + 4 * i);
#endif
    }

    bool mUsable = false;
    cairo_surface_t* mSurface = nullptr;
    unsigned char* mData = nullptr; // the image's pixels, valid while a drawing runs
    int mWidth = 0, mHeight = 0, mStride = 0;
    // The translation from canvas to image pixels.
    double mOffsetX = 0, mOffsetY = 0;
    // The pixels that may change: left, top inclusive; right, bottom exclusive.
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;

private:
#if defined(__SSE2__)
    // Two pixels' channels in 16-bit lanes, each channel at its pixel's share.
    static __m128i blendTwo(__m128i colour, __m128i share, __m128i pixels)
    {
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), share);
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(colour, share), _mm_mullo_epi16(pixels, keep));
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
    }
#endif
};

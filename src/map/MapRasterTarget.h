// The pixels the map's own scan converters draw into: the ARGB32 image a
// context reaches through a plain translation, with the OVER operator and at
// most one whole-pixel clip rectangle. Elsewhere (other surfaces, scaled or
// rotated contexts) it is not usable and the caller draws with cairo.
#pragma once

#include "OsmFeature.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>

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

    bool mUsable = false;
    cairo_surface_t* mSurface = nullptr;
    unsigned char* mData = nullptr; // the image's pixels, valid while a drawing runs
    int mWidth = 0, mHeight = 0, mStride = 0;
    // The translation from canvas to image pixels.
    double mOffsetX = 0, mOffsetY = 0;
    // The pixels that may change: left, top inclusive; right, bottom exclusive.
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
};

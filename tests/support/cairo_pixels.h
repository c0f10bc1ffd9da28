// Pixel rules on cairo image surfaces: an owned ARGB32 canvas, the colour at
// a place, and the expected colour of a translucent source over a background.
#pragma once

#include "pixel_colour.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

struct Rgb
{
    double r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Colour `c` at alpha `a` painted over the opaque background `under`.
inline Rgb over(const Rgb& c, double a, const Rgb& under)
{
    return {c.r * a + under.r * (1 - a), c.g * a + under.g * (1 - a), c.b * a + under.b * (1 - a)};
}

// Equal within three steps of 255 per component (cairo's rounding).
inline bool near(const Rgb& a, const Rgb& b)
{
    return testsupport::near(a, b, 3.0 / 255);
}

class TestCanvas
{
public:
    TestCanvas(int width, int height)
        : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), mCr(cairo_create(mSurface))
    {
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;
    ~TestCanvas()
    {
        cairo_destroy(mCr);
        cairo_surface_destroy(mSurface);
    }

    cairo_t* cr() const { return mCr; }
    int width() const { return cairo_image_surface_get_width(mSurface); }
    int height() const { return cairo_image_surface_get_height(mSurface); }

    void fill(const Rgb& c)
    {
        cairo_save(mCr);
        cairo_set_source_rgb(mCr, c.r, c.g, c.b);
        cairo_paint(mCr);
        cairo_restore(mCr);
    }

    // Un-premultiplied colour and alpha (0..1) of pixel (x, y) of `surface`.
    static Rgb colourOf(cairo_surface_t* surface, int x, int y, double* alpha = nullptr)
    {
        cairo_surface_flush(surface);
        const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        uint32_t argb;
        std::memcpy(&argb, row + 4 * x, 4);
        const double a = (argb >> 24) / 255.0;
        if (alpha)
            *alpha = a;
        if (a == 0)
            return {0, 0, 0};
        return {((argb >> 16) & 0xff) / 255.0 / a, ((argb >> 8) & 0xff) / 255.0 / a, (argb & 0xff) / 255.0 / a};
    }

    Rgb at(int x, int y) const { return colourOf(mSurface, x, y); }

    // The stored bytes of pixel (x, y), premultiplied as cairo keeps them.
    testsupport::Rgb8 pixel(int x, int y) const
    {
        cairo_surface_flush(mSurface);
        uint32_t argb;
        std::memcpy(&argb,
                    cairo_image_surface_get_data(mSurface) + y * cairo_image_surface_get_stride(mSurface) + 4 * x, 4);
        return testsupport::rgb8OfArgb(argb);
    }

    // Whether any pixel of the rectangle differs from `c`.
    bool anyOtherThan(const Rgb& c, int left, int top, int right, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (!near(at(x, y), c))
                    return true;
        return false;
    }

private:
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// How far two canvases of one size lie apart per stored colour byte
// (premultiplied, 0..255).
struct CanvasApart
{
    int largest = 0;
    double mean = 0;
};

inline CanvasApart canvasApart(const TestCanvas& a, const TestCanvas& b)
{
    CanvasApart d;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const testsupport::Rgb8 p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int channel : {p.r - q.r, p.g - q.g, p.b - q.b}) {
                d.largest = std::max(d.largest, std::abs(channel));
                sum += std::abs(channel);
            }
        }
    d.mean = sum / (3.0 * a.width() * a.height());
    return d;
}

// An ARGB32 image whose rows have guard bytes before and after them: a write
// outside the image changes them. Its pixels start out as those bytes.
class GuardedImage
{
public:
    static constexpr unsigned char kGuardByte = 0x5a;

    GuardedImage(int width, int height)
        : mStride(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)),
          mMemory(size_t(mStride) * size_t(height) + 2 * kGuard, kGuardByte),
          mSurface(cairo_image_surface_create_for_data(mMemory.data() + kGuard, CAIRO_FORMAT_ARGB32, width, height,
                                                       mStride)),
          mCr(cairo_create(mSurface))
    {
    }
    GuardedImage(const GuardedImage&) = delete;
    GuardedImage& operator=(const GuardedImage&) = delete;
    ~GuardedImage()
    {
        cairo_destroy(mCr);
        cairo_surface_destroy(mSurface);
    }

    cairo_t* cr() const { return mCr; }

    // Whether every guard byte is as it was.
    bool guardsKept() const
    {
        cairo_surface_flush(mSurface);
        for (size_t i = 0; i < kGuard; ++i)
            if (mMemory[i] != kGuardByte || mMemory[mMemory.size() - 1 - i] != kGuardByte)
                return false;
        return true;
    }

    // The first stored byte of pixel (x, y).
    unsigned char firstByte(int x, int y) const
    {
        cairo_surface_flush(mSurface);
        return mMemory[kGuard + size_t(y) * size_t(mStride) + 4 * size_t(x)];
    }

private:
    static constexpr size_t kGuard = 256;
    int mStride;
    std::vector<unsigned char> mMemory;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

#include "MapMovedPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Positions in the picture as fixed-point numbers with 32 fraction bits: a
// row of a few thousand steps stays exact to far below a pixel.
const double kOne = 4294967296.0;

int64_t fixed(double v)
{
    return int64_t(std::llround(v * kOne));
}

// The columns [first, last) of a row where `at(x)` (one coordinate of the
// picture pixel for column x, a whole number of pixels after the shift) lies
// in [0, size): the range found in floating point a column wider on each
// side, then narrowed by the fixed-point positions themselves.
struct Line
{
    int64_t start, step; // at column 0, per column

    int64_t at(int x) const { return start + step * x - 1; }
    bool inside(int x, int size) const
    {
        const int64_t p = at(x) >> 32;
        return p >= 0 && p < size;
    }
};

void narrow(const Line& line, int size, int& first, int& last)
{
    const double start = double(line.start) / kOne, step = double(line.step) / kOne;
    if (step != 0) {
        double a = (0 - start) / step, b = (size - start) / step;
        if (a > b)
            std::swap(a, b);
        first = std::max(first, int(std::clamp(std::floor(a) - 1, -1e9, 1e9)));
        last = std::min(last, int(std::clamp(std::ceil(b) + 2, -1e9, 1e9)));
    }
    while (first < last && !line.inside(first, size))
        ++first;
    while (last > first && !line.inside(last - 1, size))
        --last;
}

bool isArgbImage(cairo_surface_t* image)
{
    return cairo_surface_status(image) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(image) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
}

} // namespace

bool fetchMovedPicture(cairo_surface_t* picture, const cairo_matrix_t& toPicture, cairo_surface_t* into)
{
    if (!isArgbImage(picture) || !isArgbImage(into))
        return false;
    const double values[] = {toPicture.xx, toPicture.yx, toPicture.xy, toPicture.yy, toPicture.x0, toPicture.y0};
    const double determinant = toPicture.xx * toPicture.yy - toPicture.xy * toPicture.yx;
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::fabs(v) < 1e6; }) ||
        !(determinant != 0))
        return false;
    cairo_surface_flush(picture);
    cairo_surface_flush(into);
    const unsigned char* source = cairo_image_surface_get_data(picture);
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    const size_t sourceStride = size_t(cairo_image_surface_get_stride(picture));
    unsigned char* target = cairo_image_surface_get_data(into);
    const int columns = cairo_image_surface_get_width(into), rows = cairo_image_surface_get_height(into);
    const size_t targetStride = size_t(cairo_image_surface_get_stride(into));
    for (int y = 0; y < rows; ++y) {
        // The centre of pixel (0, y), in the picture.
        const double cx = 0.5, cy = y + 0.5;
        const Line u{fixed(toPicture.xx * cx + toPicture.xy * cy + toPicture.x0), fixed(toPicture.xx)};
        const Line v{fixed(toPicture.yx * cx + toPicture.yy * cy + toPicture.y0), fixed(toPicture.yx)};
        int first = 0, last = columns;
        narrow(u, width, first, last);
        narrow(v, height, first, last);
        if (first >= last)
            first = last = 0;
        uint32_t* row = reinterpret_cast<uint32_t*>(target + size_t(y) * targetStride);
        std::fill(row, row + first, 0u);
        int64_t pu = u.at(first), pv = v.at(first);
        for (int x = first; x < last; ++x, pu += u.step, pv += v.step)
            std::memcpy(row + x, source + size_t(pv >> 32) * sourceStride + 4 * size_t(pu >> 32), 4);
        std::fill(row + last, row + columns, 0u);
    }
    cairo_surface_mark_dirty(into);
    return true;
}

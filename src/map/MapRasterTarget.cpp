/*
 * Decides from a cairo context whether its image can be drawn into directly, and with which offset
 * and bounds. A check that fails returns early and leaves mUsable false; a context that passes has
 * its clip turned into a pixel rectangle that derived classes can draw within.
 */
#include "MapRasterTarget.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t channel(double value)
{
    return uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

} // namespace

MapRasterTarget::MapRasterTarget(cairo_t* cr)
{
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_surface_status(target) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
        return;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    double scaleX, scaleY, deviceX, deviceY;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &deviceX, &deviceY);
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || scaleX != 1 || scaleY != 1)
        return;
    mOffsetX = matrix.x0 + deviceX;
    mOffsetY = matrix.y0 + deviceY;
    if (!std::isfinite(mOffsetX) || !std::isfinite(mOffsetY))
        return;
    mRight = mWidth = cairo_image_surface_get_width(target);
    mBottom = mHeight = cairo_image_surface_get_height(target);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    // The status is an error when the clip can't be expressed as rectangles, for instance a curved
    // path. No rectangles at all means everything is clipped away: still usable, with empty
    // bounds.
    const bool plain = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles <= 1;
    if (plain && clip->num_rectangles == 0)
        mRight = mBottom = 0;
    if (plain && clip->num_rectangles == 1) {
        const cairo_rectangle_t& r = clip->rectangles[0];
        // Clip rectangles come in user coordinates, so the offset moves them to image pixels; a
        // fractional offset passes if the moved edges are whole.
        const double left = r.x + mOffsetX, top = r.y + mOffsetY;
        const double right = left + r.width, bottom = top + r.height;
        mUsable = left == std::floor(left) && top == std::floor(top) && right == std::floor(right) &&
                  bottom == std::floor(bottom);
        if (mUsable) {
            mLeft = int(std::clamp(left, 0.0, double(mRight)));
            mTop = int(std::clamp(top, 0.0, double(mBottom)));
            // Clamped from the new mLeft, so the range never turns negative: at width 100, a clip
            // of 120..150 becomes 100..100, which is empty.
            mRight = int(std::clamp(right, double(mLeft), double(mRight)));
            mBottom = int(std::clamp(bottom, double(mTop), double(mBottom)));
        }
    } else {
        mUsable = plain;
    }
    cairo_rectangle_list_destroy(clip);
    // Borrowed without a reference: the surface has to outlive this object.
    mSurface = target;
    mStride = cairo_image_surface_get_stride(target);
}

MapRasterTarget::Source MapRasterTarget::sourceOf(const OsmRgba& colour)
{
    return {uint32_t(channel(colour.r)) << 16 | channel(colour.b), 255u << 16 | channel(colour.g)};
}

/*
 * Draws dots by copying small prepared images. DotStamps::draw splits a position into a whole
 * pixel and an eighth-pixel step, and stamp makes the image for that step on first use and keeps
 * it in mStamps until destruction. drawDot supplies the image content.
 */
#include "DotStamps.h"

#include <cmath>

namespace {

const double kTwoPi = 6.283185307179586;

} // namespace

void drawDot(cairo_t* cr, const DotStyle& style, double x, double y)
{
    cairo_new_path(cr);
    cairo_arc(cr, x, y, style.radius, 0, kTwoPi);
    cairo_set_source_rgb(cr, style.fill[0], style.fill[1], style.fill[2]);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, style.outline[0], style.outline[1], style.outline[2]);
    cairo_stroke(cr);
}

// A radius of 3 gives a centre of 6 and a stamp of 14 pixels.
DotStamps::DotStamps(const DotStyle& style)
    // Room for the outline's outer half and a pixel of antialiasing around it.
    : mStyle(style), mCentre(static_cast<int>(std::ceil(style.radius + 0.5)) + 2), mSize(2 * mCentre + 2)
{
}

DotStamps::~DotStamps()
{
    for (cairo_surface_t* s : mStamps)
        if (s)
            cairo_surface_destroy(s);
}

cairo_surface_t* DotStamps::stamp(int stepX, int stepY)
{
    // A reference into the array, so the new surface is stored in its slot at once.
    cairo_surface_t*& s = mStamps[stepY * kSteps + stepX];
    if (!s) {
        s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mSize, mSize);
        cairo_t* cr = cairo_create(s);
        // The joins of the canvas, where the dots were drawn directly.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        drawDot(cr, mStyle, mCentre + static_cast<double>(stepX) / kSteps,
                mCentre + static_cast<double>(stepY) / kSteps);
        cairo_destroy(cr);
    }
    return s;
}

void DotStamps::draw(cairo_t* cr, double x, double y)
{
    // For x = 10.3, 82.4 rounds to 82 eighths: whole pixel 10, step 2, drawn at 10.25. floor keeps
    // the step in 0 to 7 for negative positions too: -0.1 gives -1 eighth, whole pixel -1, step 7.
    const double stepsX = std::round(x * kSteps), stepsY = std::round(y * kSteps);
    const double wholeX = std::floor(stepsX / kSteps), wholeY = std::floor(stepsY / kSteps);
    cairo_surface_t* s = stamp(static_cast<int>(stepsX - wholeX * kSteps), static_cast<int>(stepsY - wholeY * kSteps));
    // Whole-pixel offsets, so the stamp is copied without being resampled.
    const double left = wholeX - mCentre, top = wholeY - mCentre;
    cairo_set_source_surface(cr, s, left, top);
    cairo_rectangle(cr, left, top, mSize, mSize);
    cairo_fill(cr);
}

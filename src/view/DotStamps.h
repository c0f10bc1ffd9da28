// A round dot, filled and outlined, drawn once per eighth-pixel position and
// then copied wherever it is needed: a copy costs a small part of what an
// arc's fill and stroke cost, which counts with a dot on every point.
#pragma once

#include <cairo.h>

#include <array>

struct DotStyle
{
    double radius;
    double fill[3];    // red, green, blue, 0 to 1
    double outline[3]; // drawn at line width 1 over the fill
};

class DotStamps
{
public:
    explicit DotStamps(const DotStyle& style);
    ~DotStamps();
    DotStamps(const DotStamps&) = delete;
    DotStamps& operator=(const DotStamps&) = delete;

    // The dot centred on (x, y), rounded to an eighth of a pixel, in a context
    // that draws in pixels (an identity transformation).
    void draw(cairo_t* cr, double x, double y);

    static constexpr int kSteps = 8; // positions per pixel in each direction

private:
    cairo_surface_t* stamp(int stepX, int stepY);

    DotStyle mStyle;
    int mCentre; // the dot's whole-pixel centre inside a stamp
    int mSize;
    std::array<cairo_surface_t*, kSteps * kSteps> mStamps{};
};

// The dot drawn directly: what every stamp holds.
void drawDot(cairo_t* cr, const DotStyle& style, double x, double y);

#include "TrackLineScanner.h"

#include <cmath>

namespace {

void moveTo(cairo_t* cr, const TrackPolylines& lines, size_t i)
{
    cairo_move_to(cr, lines.xy[2 * i], lines.xy[2 * i + 1]);
}

void lineTo(cairo_t* cr, const TrackPolylines& lines, size_t i)
{
    cairo_line_to(cr, lines.xy[2 * i], lines.xy[2 * i + 1]);
}

void strokeWithCairo(cairo_t* cr, const TrackPolylines& lines, int chunk)
{
    cairo_new_path(cr);
    int segments = 0;
    for (size_t k = 0; k < lines.lineCount(); ++k) {
        moveTo(cr, lines, lines.starts[k]);
        for (size_t i = lines.starts[k] + 1; i < lines.starts[k + 1]; ++i) {
            lineTo(cr, lines, i);
            if (++segments >= chunk) {
                cairo_stroke(cr);
                moveTo(cr, lines, i);
                segments = 0;
            }
        }
    }
    cairo_stroke(cr);
}

// A place on a line: on its edge from point `segment` to the next, `t` of
// the way along it.
struct Along
{
    size_t segment;
    double t;
    double x, y;
};

bool before(const Along& a, const Along& b)
{
    return a.segment < b.segment || (a.segment == b.segment && a.t <= b.t);
}

double coordinate(const TrackPolylines& lines, size_t i, int axis)
{
    return lines.xy[2 * i + size_t(axis)];
}

// Where the scanner's part of a line may end, seen from its end point
// `end`, whose neighbour is `next` (step +1 at the line's start, -1 at its
// end): on the end's edge `width` in when that edge is twice as long, else
// on the first point whose round cap of half the width stays clear of the
// butt end; false when there is none.
bool innerEnd(const TrackPolylines& lines, size_t end, size_t last, int step, double width, Along& at)
{
    const size_t next = end + size_t(step);
    const double ux = coordinate(lines, next, 0) - coordinate(lines, end, 0);
    const double uy = coordinate(lines, next, 1) - coordinate(lines, end, 1);
    const double length = std::hypot(ux, uy);
    const size_t edge = step > 0 ? end : next;
    if (length >= 2 * width) {
        const double t = width / length;
        at = {edge, step > 0 ? t : 1 - t, coordinate(lines, end, 0) + t * ux, coordinate(lines, end, 1) + t * uy};
        return true;
    }
    for (size_t k = next;; k += size_t(step)) {
        const double past = ((coordinate(lines, k, 0) - coordinate(lines, end, 0)) * ux +
                             (coordinate(lines, k, 1) - coordinate(lines, end, 1)) * uy) /
                            length;
        if (past >= width / 2) {
            at = {k, 0, coordinate(lines, k, 0), coordinate(lines, k, 1)};
            return true;
        }
        if (k == last)
            return false;
    }
}

void addPoint(TrackPolylines& into, double x, double y)
{
    into.xy.insert(into.xy.end(), {x, y});
}

void startLine(TrackPolylines& into)
{
    into.starts.push_back(into.xy.size() / 2);
}

// The scanner ends its lines in round caps, which on a line's inner points
// are the round joins there: it strokes each line but a piece at either end
// that reaches far enough in for its caps to stay clear of the butt ends,
// and cairo strokes those pieces (a line too short for that wholly).
bool strokeScanned(cairo_t* cr, const TrackPolylines& lines, const double colour[3], double width, int chunk,
                   const TrackLineScanner& scanner)
{
    TrackPolylines inner, ends;
    for (size_t k = 0; k < lines.lineCount(); ++k) {
        const size_t begin = lines.starts[k], end = lines.starts[k + 1];
        Along first, last;
        if (end - begin < 2 || !innerEnd(lines, begin, end - 1, 1, width, first) ||
            !innerEnd(lines, end - 1, begin, -1, width, last) || !before(first, last)) {
            startLine(ends);
            for (size_t i = begin; i < end; ++i)
                addPoint(ends, coordinate(lines, i, 0), coordinate(lines, i, 1));
            continue;
        }
        startLine(ends);
        for (size_t i = begin; i <= first.segment; ++i)
            addPoint(ends, coordinate(lines, i, 0), coordinate(lines, i, 1));
        if (first.t > 0)
            addPoint(ends, first.x, first.y);
        startLine(inner);
        addPoint(inner, first.x, first.y);
        for (size_t i = first.segment + 1; i <= last.segment; ++i)
            addPoint(inner, coordinate(lines, i, 0), coordinate(lines, i, 1));
        if (last.t > 0)
            addPoint(inner, last.x, last.y);
        startLine(ends);
        addPoint(ends, last.x, last.y);
        for (size_t i = last.segment + 1; i < end; ++i)
            addPoint(ends, coordinate(lines, i, 0), coordinate(lines, i, 1));
    }
    startLine(inner);
    startLine(ends);
    if (!scanner.stroke(cr, inner, colour, width))
        return false;
    strokeWithCairo(cr, ends, chunk);
    return true;
}

} // namespace

void strokeTrackLines(cairo_t* cr, const TrackPolylines& lines, const double colour[3], double width, int chunk,
                      const TrackLineScanner* scanner)
{
    cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (!scanner || !strokeScanned(cr, lines, colour, width, chunk, *scanner))
        strokeWithCairo(cr, lines, chunk);
}

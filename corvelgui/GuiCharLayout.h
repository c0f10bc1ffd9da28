#pragma once
// The text field's layout as a pure function: UTF-8 text in, one CharMetrics
// per character out (tabs and newlines included), placed by the glyph measure
// passed in, so that it can be tested with a measure of fixed widths. Lines end
// at newlines and, with word wrap, at the last blank before the limit; a word
// longer than a line breaks between characters.
//
// The measure is any type with
//   Glyph glyph(int codepoint)           the glyph that draws a code point
//   GuiGlyphMetrics metrics(Glyph g)     its advance, ink width and left bearing
//   int kerning(Glyph left, Glyph right) extra advance between neighbours
// (a template, not a callback: the field lays out a megabyte per keystroke).
#include "GuiUtf8.h"

#include <algorithm>
#include <string>
#include <vector>

// One laid-out character, in window pixels before scrolling.
struct CharMetrics
{
    int x = 0;         // left edge of the glyph
    int y = 0;         // baseline of its line
    int width = 0;     // extent for hit tests and selection
    int codepoint = 0; // the mask character in password mode; 9 tab, 10 newline
};

struct GuiGlyphMetrics
{
    int advance = 0;
    int width = 0; // of the ink
    int left = 0;  // where the ink starts, right of the pen
};

struct GuiCharLayoutOptions
{
    int left = 0;          // where lines start
    int baseline = 0;      // of the first line
    int lineHeight = 0;
    int wrapLimit = 0;     // the pen may not pass it when wrapping
    bool wordWrap = false;
    bool password = false; // every character drawn as `mask`
    int mask = '*';
    int tabWidth = 0;
};

// Lays `text` out into `out` (emptied first); returns the number of code points.
template <typename Measure>
int GuiLayoutChars(const std::string& text, const GuiCharLayoutOptions& o, Measure& measure,
                   std::vector<CharMetrics>& out)
{
    using Glyph = decltype(measure.glyph(0));
    out.clear();
    int penX = o.left;
    int baseline = o.baseline;
    int lineStart = 0;
    int lastBreak = -1;
    int lastBreakX = 0;
    Glyph prevGlyph{};
    bool hasPrev = false;
    bool prevBlank = false;
    int count = 0;

    const unsigned len = static_cast<unsigned>(text.size());
    for (unsigned pos = 0; pos < len; ++count) {
        unsigned long decoded = 0;
        pos += read_utf8_char(text.data() + pos, len - pos, &decoded);
        const int n = static_cast<int>(out.size());
        int cp = static_cast<int>(decoded);
        bool blank = false;
        if (o.password)
            cp = o.mask;
        else
            blank = cp == ' ' || cp == '\t';

        if (!o.password && cp == '\t') {
            out.push_back({penX, baseline, o.tabWidth, '\t'});
            penX += o.tabWidth;
            lastBreak = n + 1;
            lastBreakX = penX;
            prevBlank = true;
            hasPrev = false;
            continue;
        }
        if (!o.password && cp == '\n') {
            out.push_back({penX, baseline, 0, '\n'});
            penX = o.left;
            baseline += o.lineHeight;
            lineStart = n + 1;
            lastBreak = -1;
            prevBlank = true;
            hasPrev = false;
            continue;
        }

        const Glyph glyph = measure.glyph(cp);
        if (hasPrev && !blank && !prevBlank)
            penX += measure.kerning(prevGlyph, glyph);
        const GuiGlyphMetrics g = measure.metrics(glyph);
        const int width = std::max(g.advance, g.width);
        int newPenX = penX + g.advance;

        if (o.wordWrap && !blank && newPenX > o.wrapLimit) {
            bool fits = false;
            if (lastBreak > lineStart) {
                // Carry the word begun after the last blank over to the next line.
                const int shift = lastBreakX - o.left;
                for (int i = lastBreak; i < n; ++i) {
                    out[static_cast<size_t>(i)].x -= shift;
                    out[static_cast<size_t>(i)].y += o.lineHeight;
                }
                penX -= shift;
                baseline += o.lineHeight;
                lineStart = lastBreak;
                lastBreak = -1;
                newPenX = penX + g.advance;
                fits = newPenX <= o.wrapLimit;
            }
            if (!fits && n > lineStart) {
                // A word longer than the line breaks between characters.
                penX = o.left;
                baseline += o.lineHeight;
                lineStart = n;
                lastBreak = -1;
                newPenX = o.left + g.advance;
            }
        }
        out.push_back({penX + g.left, baseline, width, cp});
        penX = newPenX;
        if (blank) {
            lastBreak = n + 1;
            lastBreakX = newPenX;
        }
        prevBlank = blank;
        prevGlyph = glyph;
        hasPrev = true;
    }
    // After a final newline the caret stands on an empty last line.
    if (!o.password && !text.empty() && text.back() == '\n')
        out.push_back({penX, baseline, 0, ' '});
    return count;
}

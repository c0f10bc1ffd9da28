// The legend: one column below 320 pixels of canvas width, two from there,
// always 12 pixels from the left and bottom edges.
#include "MapLegend.h"
#include "cairo_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

const Rgb kBackground{0.2, 0.2, 0.2};
std::vector<std::string> gTranslated;

const char* recordTranslation(const char* text)
{
    gTranslated.push_back(text);
    return text;
}

const Rgb kSwatches[10] = {
    {0.88, 0.48, 0.20}, {0.66, 0.64, 0.60}, {0.55, 0.43, 0.28}, {0.38, 0.39, 0.41},
    {0.25, 0.58, 0.78}, {0.55, 0.43, 0.65}, {0.46, 0.67, 0.42}, {0.68, 0.80, 0.48},
    {0.72, 0.67, 0.62}, {0.63, 0.58, 0.52},
};

// Centre of entry i's swatch, at (column, row) of a legend whose plate top is `top`.
void swatchCentre(int column, int row, double top, int& x, int& y)
{
    x = column * 142 + 20 + 6;
    y = int(top + 15 + row * 15 - 8 + 3);
}

struct LegendCase
{
    int width, height;
    bool twoColumns;
    double plateWidth, plateHeight;
};

} // namespace

TEST(MapLegend, OneAndTwoColumns)
{
    const LegendCase cases[] = {
        {319, 400, false, 146, 155},
        {320, 400, true, 286, 80},
        {520, 522, true, 286, 80},
    };
    for (const LegendCase& c : cases) {
        const MapLegendLayout layout = mapLegendLayout(c.width, c.height);
        EXPECT_EQ(layout.twoColumns, c.twoColumns) << c.width;
        EXPECT_EQ(layout.width, c.plateWidth) << c.width;
        EXPECT_EQ(layout.height, c.plateHeight) << c.width;
        EXPECT_EQ(layout.left, 12);
        EXPECT_EQ(layout.top + layout.height + 12, c.height);

        TestCanvas canvas(c.width, c.height);
        canvas.fill(kBackground);
        gTranslated.clear();
        drawMapLegend(canvas.cr(), c.width, c.height, recordTranslation);
        EXPECT_EQ(gTranslated.size(), 10u);
        EXPECT_EQ(gTranslated[0], "Major road");
        EXPECT_EQ(gTranslated[9], "Building / parking");

        const int rows = c.twoColumns ? 5 : 10;
        for (int i = 0; i < 10; ++i) {
            int x, y;
            swatchCentre(c.twoColumns ? i / 5 : 0, c.twoColumns ? i % 5 : i, layout.top, x, y);
            EXPECT_PRED2(near, canvas.at(x, y), kSwatches[i]) << "entry " << i << " at " << c.width;
        }
        EXPECT_EQ(rows, layout.rows);
        // The plate: white at 0.88 over the canvas, its frame, nothing beyond.
        const Rgb plate = over({1, 1, 1}, 0.88, kBackground);
        const int plateRight = int(12 + c.plateWidth);
        EXPECT_PRED2(near, canvas.at(plateRight - 3, int(layout.top) + 3), plate);
        EXPECT_FALSE(near(canvas.at(plateRight, int(layout.top) + 10), kBackground));
        EXPECT_PRED2(near, canvas.at(plateRight + 3, int(layout.top) + 10), kBackground);
        EXPECT_PRED2(near, canvas.at(5, c.height - 5), kBackground);
        EXPECT_PRED2(near, canvas.at(20, int(layout.top) - 3), kBackground);
        EXPECT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
    }
}

TEST(MapLegend, NamesAreDrawnAfterTheirSwatches)
{
    TestCanvas canvas(320, 200);
    canvas.fill(kBackground);
    drawMapLegend(canvas.cr(), 320, 200, recordTranslation);
    const MapLegendLayout layout = mapLegendLayout(320, 200);
    // "Major road" starts at x = 39 on the first row: dark ink there.
    bool ink = false;
    for (int y = int(layout.top) + 6; y < int(layout.top) + 15; ++y)
        for (int x = 39; x < 90; ++x)
            ink = ink || canvas.at(x, y).r < 0.5;
    EXPECT_TRUE(ink);
}

namespace {

bool gShouting = false;

// The names in capitals while gShouting: another language, as far as the
// legend can tell.
const char* shoutingTranslation(const char* text)
{
    static std::vector<std::string> kept;
    if (!gShouting)
        return text;
    std::string loud = text;
    for (char& c : loud)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    kept.push_back(loud);
    return kept.back().c_str();
}

// The largest difference of a colour component between the two canvases, in 255ths.
int largestDifference(const TestCanvas& a, const TestCanvas& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            for (double d : {p.r - q.r, p.g - q.g, p.b - q.b})
                largest = std::max(largest, int(std::lround(std::fabs(d) * 255)));
        }
    return largest;
}

} // namespace

// The kept picture of the legend paints what drawing it would, and is drawn
// again for another canvas size or another language.
TEST(MapLegend, ThePictureFollowsSizeAndLanguage)
{
    struct Frame
    {
        int width, height;
        bool shouting;
    };
    const Frame frames[] = {{520, 522, false}, {520, 522, true}, {319, 400, true}, {320, 300, false}};
    MapLegendPicture picture;
    for (const Frame& f : frames) {
        gShouting = f.shouting;
        TestCanvas painted(f.width, f.height), drawn(f.width, f.height);
        painted.fill(kBackground);
        drawn.fill(kBackground);
        picture.paint(painted.cr(), f.width, f.height, shoutingTranslation);
        drawMapLegend(drawn.cr(), f.width, f.height, shoutingTranslation);
        EXPECT_LE(largestDifference(painted, drawn), 2) << f.width << " x " << f.height << " shouting " << f.shouting;
    }
    gShouting = false;
}

// The projection as pure functions: properties over a table of views, and
// the edge cases of degenerate tracks.
#include "ViewProjection.h"

#include "track_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testsupport::makeTrack;

struct LatLonEle {
    double lat, lon, ele;
};

// Latitudes 47.0 to 47.2 and longitudes 8.0 to 8.5, so the centre the tests use is 47.1, 8.25.
const GeoBox kBox{47.0, 47.2, 8.0, 8.5};
const double kBaseElevation = 400.0;

// Five sets of angles times four zooms give 20 views, from flat to turned about three axes. Canvas
// size, pan and rotation are the same in each, with the pan off zero so that a lost or doubled pan
// shows.
std::vector<ViewState> views()
{
    std::vector<ViewState> out;
    const int angles[][3] = {{0, 0, 0}, {90, 0, 0}, {30, 45, 10}, {359, 180, 271}, {12, 300, 135}};
    const double zooms[] = {0.05, 1.0, 7.5, 50.0};
    for (const auto& a : angles)
        for (double zoom : zooms) {
            ViewState v;
            v.mWidth = 520;
            v.mHeight = 522;
            v.mZoom = zoom;
            v.mPanX = 13.5;
            v.mPanY = -40.0;
            v.mAngleX = a[0];
            v.mAngleY = a[1];
            v.mAngleZ = a[2];
            v.mRotation = 0.3;
            out.push_back(v);
        }
    return out;
}

TEST(Projection, BoxCentreAtBaseElevationLandsOnCanvasCentrePlusPan)
{
    for (const ViewState& v : views()) {
        const ViewProjection proj(v, kBox, kBaseElevation);
        double x, y;
        // The last argument decides whether the pan is added: true gives the position on the
        // panned canvas, false the one before panning.
        proj.project(47.1, 8.25, kBaseElevation, x, y, true);
        EXPECT_NEAR(x, v.mWidth / 2.0 + v.mPanX, 1e-6);
        EXPECT_NEAR(y, v.mHeight / 2.0 + v.mPanY, 1e-6);
        proj.project(47.1, 8.25, kBaseElevation, x, y, false);
        EXPECT_NEAR(x, v.mWidth / 2.0, 1e-6);
        EXPECT_NEAR(y, v.mHeight / 2.0, 1e-6);
    }
}

TEST(Projection, FullTurnOfAnyAngleIsTheIdentity)
{
    // Two opposite corners of the box and a point inside it, at, above and below the base
    // elevation, so that the height takes part in the turn as well.
    const LatLonEle points[] = {{47.0, 8.0, 400}, {47.2, 8.5, 1200}, {47.05, 8.31, 150}};
    for (const ViewState& v : views())
        for (int axis = 0; axis < 3; ++axis) {
            // Works on a copy and adds 360 degrees to one angle at a time; the conditional below
            // picks the field to change.
            ViewState turned = v;
            (axis == 0 ? turned.mAngleX : axis == 1 ? turned.mAngleY : turned.mAngleZ) += 360;
            const ViewProjection a(v, kBox, kBaseElevation), b(turned, kBox, kBaseElevation);
            for (const LatLonEle& p : points) {
                double xa, ya, xb, yb;
                a.project(p.lat, p.lon, p.ele, xa, ya, true);
                b.project(p.lat, p.lon, p.ele, xb, yb, true);
                // The tolerance grows with the coordinate, since rounding errors do too at high
                // zoom: 1e-6 pixels near the origin, 0.01 at a coordinate of 10000.
                EXPECT_NEAR(xa, xb, 1e-6 * std::max(1.0, std::fabs(xa)));
                EXPECT_NEAR(ya, yb, 1e-6 * std::max(1.0, std::fabs(ya)));
            }
        }
}

TEST(Projection, ZoomAboutAPointKeepsThatPointInPlace)
{
    const LatLonEle points[] = {{47.0, 8.0, 400}, {47.2, 8.5, 1200}, {47.13, 8.31, 150}};
    for (const ViewState& v : views())
        for (const LatLonEle& p : points)
            for (double factor : {1.25, 0.8, 10.0}) {
                double fx, fy, x, y;
                // The fixed point is given to zoomedAbout in canvas pixels with the pan included,
                // so it is first projected under the old view.
                ViewProjection(v, kBox, kBaseElevation).project(p.lat, p.lon, p.ele, fx, fy, true);
                const ViewState zoomed = zoomedAbout(v, factor, fx, fy);
                // The factor applies in full, without a limit: 50 times 10 must give 500, and 0.05
                // times 0.8 must give 0.04.
                EXPECT_DOUBLE_EQ(zoomed.mZoom, v.mZoom * factor);
                ViewProjection(zoomed, kBox, kBaseElevation).project(p.lat, p.lon, p.ele, x, y, true);
                EXPECT_NEAR(x, fx, 1e-6 * std::max(1.0, std::fabs(fx)));
                EXPECT_NEAR(y, fy, 1e-6 * std::max(1.0, std::fabs(fy)));
            }
}

TEST(Projection, FlatViewFillsTheCanvasLessTheMarginInTheLimitingDirection)
{
    // Angles, zoom and pan keep their defaults; the figures below hold only for that flat view.
    ViewState v;
    v.mWidth = 1000;
    v.mHeight = 300;
    const ViewProjection proj(v, kBox, kBaseElevation);
    double x, y;
    // 0.2 degrees of latitude across 300 - 56 pixels limit the scale.
    proj.project(47.2, 8.25, kBaseElevation, x, y, true);
    // The margin of 56 pixels is split between both sides, and north is up: the top edge of the
    // box lands at 28, the bottom edge at 300 - 28 = 272.
    EXPECT_NEAR(y, 28.0, 1e-9);
    proj.project(47.0, 8.25, kBaseElevation, x, y, true);
    EXPECT_NEAR(y, 272.0, 1e-9);
    // 1220 pixels per degree. The width alone would allow (1000 - 56) / 0.5 = 1888, so the smaller
    // scale wins and the whole box fits.
    EXPECT_NEAR(proj.scale(), 244.0 / 0.2, 1e-6);
    proj.project(47.1, 8.5, kBaseElevation, x, y, true);
    // Longitude uses the same pixels per degree as latitude, with no shortening by the cosine of
    // the latitude: 500 + 0.25 * 1220 = 805.
    EXPECT_NEAR(x, 500.0 + 0.25 * proj.scale(), 1e-6);
}

TEST(Projection, FlatInverseUndoesTheFlatProjection)
{
    // The angles stay at their defaults, because the inverse is for the flat view, where one pixel
    // belongs to one place. Zoom and pan are set so that both have to be undone.
    ViewState v;
    v.mWidth = 520;
    v.mHeight = 522;
    v.mZoom = 3.0;
    v.mPanX = -80;
    v.mPanY = 21;
    const ViewProjection proj(v, kBox, kBaseElevation);
    for (double px : {0.0, 100.5, 519.0})
        for (double py : {0.0, 333.25, 521.0}) {
            double lat, lon, x, y;
            proj.unprojectFlat(px, py, lat, lon);
            // The pixel came in with the pan included, so the way back must include it too.
            proj.project(lat, lon, kBaseElevation, x, y, true);
            EXPECT_NEAR(x, px, 1e-6);
            EXPECT_NEAR(y, py, 1e-6);
        }
}

TEST(Projection, TiltedNinetyDegreesDrawsHigherPointsAbove)
{
    ViewState v;
    v.mWidth = 500;
    v.mHeight = 500;
    v.mAngleX = 90;
    const ViewProjection proj(v, kBox, kBaseElevation);
    double xLow, yLow, xHigh, yHigh;
    proj.project(47.1, 8.25, kBaseElevation, xLow, yLow, true);
    proj.project(47.1, 8.25, kBaseElevation + 500, xHigh, yHigh, true);
    // Canvas y grows downwards, so the higher point has the smaller y.
    EXPECT_LT(yHigh, yLow);
    // Metres become degrees first and then pixels, so heights are drawn at the same scale as the
    // ground.
    EXPECT_NEAR(yLow - yHigh, 500 * proj.scale() / ViewProjection::kMetresPerDegree, 1e-6);
}

TEST(Projection, DegenerateTracksStayFinite)
{
    struct Case {
        const char* name;
        std::unique_ptr<Track> track;
    };
    Case cases[] = {
        {"one point", makeTrack({{47.1, 8.2, 500}})},
        {"identical points", makeTrack({{47.1, 8.2, 500}, {47.1, 8.2, 500}, {47.1, 8.2, 500}})},
        {"one latitude", makeTrack({{47.1, 8.2, 500}, {47.1, 8.4, 520}})},
        {"one longitude", makeTrack({{47.1, 8.2, 500}, {47.3, 8.2, 480}})},
    };
    for (Case& c : cases) {
        // These boxes have no extent in one direction or in both, so a scale found by dividing by
        // the span would become infinite or NaN.
        const GeoBox box = trackBox(*c.track);
        for (ViewState v : views()) {
            const ViewProjection proj(v, box, c.track->getWayPoint(0)->getElevation());
            EXPECT_TRUE(std::isfinite(proj.scale())) << c.name;
            for (int i = 0; i < c.track->getWayPointCount(); ++i) {
                const WayPoint* p = c.track->getWayPoint(i);
                double x, y;
                proj.project(p->getLatitude(), p->getLongitude(), p->getElevation(), x, y, true);
                EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.name;
            }
        }
    }
    // With one point all of it sits on the canvas centre plus pan.
    const GeoBox box = trackBox(*cases[0].track);
    // 400 / 2 + 5 = 205 and 300 / 2 + 7 = 157. The point is both the centre of its box and at the
    // base elevation, so no other offset comes in. This relies on the one-point case staying first
    // in the table.
    ViewState v;
    v.mWidth = 400;
    v.mHeight = 300;
    v.mPanX = 5;
    v.mPanY = 7;
    double x, y;
    ViewProjection(v, box, 500).project(47.1, 8.2, 500, x, y, true);
    EXPECT_DOUBLE_EQ(x, 205.0);
    EXPECT_DOUBLE_EQ(y, 157.0);
}

// The ground of a track's view is its first point's elevation, whatever the
// other points: the map, the free cursor and, with heights hidden, the points
// lie there.
TEST(ViewProjectionGround, TheFirstPointsElevationIsTheGround)
{
    // The first elevation lies between the other two, so taking the lowest, 300, or the highest,
    // 900, as the ground would fail.
    auto track = makeTrack({{47.1, 8.2, 612}, {46.9, 8.6, 300}, {47.4, 8.1, 900}});
    EXPECT_DOUBLE_EQ(groundElevation(*track), 612);
    const GeoBox box = trackBox(*track);
    for (const ViewState& v : views()) {
        const ViewProjection ofTrack(v, box, *track);
        const ViewProjection explicitBase(v, box, 612);
        for (const LatLonEle& p : {LatLonEle{47.1, 8.2, 612}, LatLonEle{46.9, 8.6, 300}, LatLonEle{47.4, 8.1, 900}}) {
            double x, y, gx, gy, wantedX, wantedY;
            ofTrack.project(p.lat, p.lon, p.ele, x, y, true);
            explicitBase.project(p.lat, p.lon, p.ele, wantedX, wantedY, true);
            // Exact equality, without a tolerance: a projection built from the track must
            // calculate just as one given 612 as its base.
            EXPECT_EQ(x, wantedX);
            EXPECT_EQ(y, wantedY);
            // Takes no elevation and must land where the same place at 612 does.
            ofTrack.projectGround(p.lat, p.lon, gx, gy);
            explicitBase.project(p.lat, p.lon, 612, wantedX, wantedY, true);
            EXPECT_EQ(gx, wantedX);
            EXPECT_EQ(gy, wantedY);
        }
        EXPECT_EQ(ofTrack.drawnElevation(900, true), 900);
        // With heights hidden, the point's own elevation gives way to the ground.
        EXPECT_EQ(ofTrack.drawnElevation(900, false), 612);
    }
}

TEST(TrackBox, SpansEveryPoint)
{
    // The second and third points hold the four extremes between them. The first and last lie
    // inside, so a box made from the two ends of the track would be too small.
    auto track = makeTrack({{47.1, 8.2, 0}, {46.9, 8.6, 0}, {47.4, 8.1, 0}, {47.0, 8.3, 0}});
    const GeoBox box = trackBox(*track);
    EXPECT_DOUBLE_EQ(box.minLat, 46.9);
    EXPECT_DOUBLE_EQ(box.maxLat, 47.4);
    EXPECT_DOUBLE_EQ(box.minLon, 8.1);
    EXPECT_DOUBLE_EQ(box.maxLon, 8.6);
}

} // namespace

// Whole frames of the main window with a 1,000,000-point track in a real
// window on the X server: rotating, zoomed 10x and 1000x, cursor only, and a
// pass of the loop with nothing to do. The exact drawing strokes every point;
// a frame of a moving view keeps only the points worth drawing (a few per
// pixel of the visible track), and a frame where only the cursor moved draws
// no point of the track at all. Counted, not timed: a drawing that went back
// to every point every frame fails here on any machine.
#include "RovantaEngine.h"

#include "Gpx.h"
#include "Track.h"
#include "TrackCanvas.h"
#include "WayPoint.h"
#include "res.h"

#include "GuiCairoPanel.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"

#include "viewer_engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const int kPoints = 1000000;
// Far below every point, far above what the views here keep (a few ten
// thousand at most).
const std::size_t kFewPoints = kPoints / 10;

// A spiral of a million points, about a metre apart, slowly climbing.
std::unique_ptr<Gpx> spiralTrack()
{
    auto gpx = std::make_unique<Gpx>();
    Track* track = new Track();
    for (int i = 0; i < kPoints; ++i) {
        const double turn = std::sqrt(static_cast<double>(i)) * 0.05;
        const double radius = 1e-5 * std::sqrt(static_cast<double>(i)) * 20;
        WayPoint* p = new WayPoint();
        p->setLatitude(46.5 + radius * std::cos(turn));
        p->setLongitude(7.5 + radius * std::sin(turn));
        p->setElevation(500 + i * 0.001);
        track->addWayPoint(p);
    }
    gpx->addTrack(track);
    return gpx;
}

class ViewerFramesOnX11 : public ::testing::Test {
protected:

    void SetUp() override
    {
        ASSERT_TRUE(viewertest::prepareOnX11()) << "run under tools/with-xvfb.sh, in the build tree";
        engine = std::make_unique<RovantaEngine>();
        window = viewertest::openMainWindow(*engine);
        ASSERT_NE(window, nullptr);
        engine->adoptGpx(spiralTrack(), "spiral.gpx");
        engine->presentMainWindow();
    }
    void TearDown() override { MainAppWindow = nullptr; }

    // The most points any of `frames` frames kept, each after `change`, and
    // how many of them drew the track anew.
    struct Kept
    {
        std::size_t most = 0;
        int redrawn = 0;
    };
    Kept keptPoints(int frames, const std::function<void(int)>& change)
    {
        Kept kept;
        for (int i = 1; i <= frames; ++i) {
            change(i);
            engine->presentMainWindow();
            const TrackCanvas::DrawCounts& counts = engine->trackCanvas().lastDraw();
            kept.most = std::max(kept.most, counts.pointsKept);
            kept.redrawn += counts.baseDrawn ? 1 : 0;
        }
        return kept;
    }

    std::unique_ptr<RovantaEngine> engine;
    AppWindow* window = nullptr;
};

TEST_F(ViewerFramesOnX11, RotatingFramesStayFarFromTheDrawingOfEveryPoint)
{
    engine->mView.mAngleX = 30;
    const Kept kept = keptPoints(20, [this](int i) { engine->mView.mAngleZ = (i * 7) % 360; });
    EXPECT_EQ(kept.redrawn, 20);
    EXPECT_GT(kept.most, 1000u); // the whole spiral is in view
    EXPECT_LT(kept.most, kFewPoints);
}

TEST_F(ViewerFramesOnX11, ZoomedFramesStayFarFromTheDrawingOfEveryPoint)
{
    for (double zoom : {10.0, 1000.0}) {
        const Kept kept = keptPoints(10, [this, zoom](int i) { engine->mView.mZoom = zoom * (1 + 0.001 * (i % 2)); });
        EXPECT_EQ(kept.redrawn, 10) << "zoom " << zoom;
        EXPECT_LT(kept.most, kFewPoints) << "zoom " << zoom;
    }
}

TEST_F(ViewerFramesOnX11, CursorOnlyFramesStayFarFromTheDrawingOfEveryPoint)
{
    const Kept kept = keptPoints(20, [this](int i) { engine->setCursor((i * 4999) % kPoints); });
    EXPECT_EQ(kept.redrawn, 0);
    EXPECT_EQ(kept.most, 0u);
}

TEST_F(ViewerFramesOnX11, APassWithoutARequestDrawsNothing)
{
    const auto canvasPixels = [this] {
        const GuiCairoPanel* c = engine->mCanvas;
        return std::vector<unsigned char>(c->mPixels, c->mPixels + static_cast<size_t>(c->mStride) * c->mH);
    };
    GuiEngine::finishFrame();
    GuiEngine::finishFrame();
    ASSERT_FALSE(engine->frameNeeded());
    const std::vector<unsigned char> before = canvasPixels();
    engine->mView.mAngleZ = 90;  // changed, but nobody asked for a frame
    engine->onFrame(window);
    EXPECT_EQ(canvasPixels(), before);
    GuiEngine::requestFrame();
    engine->onFrame(window);
    EXPECT_NE(canvasPixels(), before);
}

} // namespace

// Whole frames of the main window with a 1,000,000-point track in a real
// window on the X server: rotating, zoomed 10x and 1000x, cursor only, and a
// pass of the loop with nothing to do. The budget is 16 ms a frame; these fail
// only when it is missed by far (ten times), so they stay quiet on a loaded
// machine and still catch a drawing that went back to every point every frame.
#include "RovantaEngine.h"

#include "Gpx.h"
#include "Track.h"
#include "WayPoint.h"
#include "res.h"

#include "GuiCairoPanel.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"

#include "viewer_engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const double kFarOverBudgetMs = 160.0;

// A spiral of a million points, about a metre apart, slowly climbing.
std::unique_ptr<Gpx> spiralTrack()
{
    auto gpx = std::make_unique<Gpx>();
    Track* track = new Track();
    for (int i = 0; i < 1000000; ++i) {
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

    // The slowest of `frames` frames, each after `change`, in milliseconds.
    double slowestFrame(int frames, const std::function<void(int)>& change)
    {
        double slowest = 0;
        for (int i = 1; i <= frames; ++i) {
            change(i);
            const auto start = std::chrono::steady_clock::now();
            engine->presentMainWindow();
            slowest = std::max(slowest,
                               std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        return slowest;
    }

    std::unique_ptr<RovantaEngine> engine;
    AppWindow* window = nullptr;
};

TEST_F(ViewerFramesOnX11, RotatingFramesStayFarFromTheDrawingOfEveryPoint)
{
    engine->mView.mAngleX = 30;
    EXPECT_LT(slowestFrame(20, [this](int i) { engine->mView.mAngleZ = (i * 7) % 360; }), kFarOverBudgetMs);
}

TEST_F(ViewerFramesOnX11, ZoomedFramesStayFarFromTheDrawingOfEveryPoint)
{
    for (double zoom : {10.0, 1000.0})
        EXPECT_LT(slowestFrame(10, [this, zoom](int i) { engine->mView.mZoom = zoom * (1 + 0.001 * (i % 2)); }),
                  kFarOverBudgetMs)
            << "zoom " << zoom;
}

TEST_F(ViewerFramesOnX11, CursorOnlyFramesStayFarFromTheDrawingOfEveryPoint)
{
    EXPECT_LT(slowestFrame(20, [this](int i) { engine->setCursor((i * 4999) % 1000000); }), kFarOverBudgetMs);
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

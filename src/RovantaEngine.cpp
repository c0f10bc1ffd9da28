// Index:
//   loading     loadFile, loadInitialSample, adoptGpx, selectTrack, status line
//   window      attach, layout
//   drawing     the selected track as a line fitted into the track view
//   loop        onFrame, onEvent
#include "RovantaEngine.h"

#include "GpxAnalyzer.h"
#include "Locale.h"
#include "Track.h"
#include "WayPoint.h"
#include "res.h"

#include "GuiCairoPanel.h"
#include "GuiLabel.h"
#include "GuiWindow.h"
#include "GuiFonts.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The status label is 22 high and sits on the bottom edge, which leaves a gap of 4 below the
// canvas.
const int kStatusHeight = 26;
const double kTrackMargin = 20.0;
const double kPi = 3.14159265358979323846;
const SDL_Color kControlColor{240, 240, 240, 255};
const SDL_Color kWhite{255, 255, 255, 255};

int canvasHeight(int windowHeight)
{
    // Never below 1, so a window 20 high gives a canvas of height 1 and not -6.
    return std::max(1, windowHeight - kStatusHeight);
}

} // namespace

RovantaEngine::RovantaEngine() = default;

RovantaEngine::~RovantaEngine() = default;

// [SECTION] loading

Track* RovantaEngine::currentTrack() const
{
    // selectTrack checks the upper bound before it stores an index, so only "nothing loaded" and
    // "nothing selected" are tested here. Callers must expect null.
    if (!mGpx || mSelectedTrack < 0)
        return nullptr;
    return mGpx->getTrack(mSelectedTrack);
}

void RovantaEngine::setStatus(const std::string& text)
{
    // Kept even without a label: a message set before attach is shown once attach builds the label
    // from mStatusText.
    mStatusText = text;
    if (mStatus) {
        mStatus->setValueText(text);
        mStatus->invalidate();
    }
}

void RovantaEngine::loadInitialFile(const std::string& path)
{
    loadFile(path);
}

void RovantaEngine::loadFile(const std::string& path)
{
    try {
        // With an error code the test does not throw on a file system error; such a path is
        // reported like a missing file.
        std::error_code ec;
        if (!fs::is_regular_file(fs::u8path(path), ec)) {
            setStatus(_("File not found: ") + path);
            return;
        }
        // The raw result gets an owner at once, so it is freed when adoptGpx turns it down. A null
        // result is dealt with there too.
        adoptGpx(std::unique_ptr<Gpx>(AnalyzeXmlFile(path.c_str())), path);
    } catch (const std::exception& e) {
        setStatus(_("Could not load GPX: ") + std::string(e.what()));
    }
}

void RovantaEngine::loadInitialSample()
{
    try {
        // The name serves only for the status line; the text comes from SampleGpxText and no file
        // of that name is opened.
        adoptGpx(std::unique_ptr<Gpx>(AnalyzeXmlBuf(SampleGpxText())), "sample.gpx");
    } catch (const std::exception& e) {
        setStatus(_("Could not load bundled sample: ") + std::string(e.what()));
    }
}

void RovantaEngine::adoptGpx(std::unique_ptr<Gpx> loaded, const std::string& path)
{
    // Refused before any member changes, so the file loaded earlier stays on view with its path
    // and selection.
    if (!loaded || loaded->getTrackCount() == 0) {
        setStatus(_("No tracks found in ") + path);
        return;
    }
    mGpx = std::move(loaded);
    // Must be set before selectTrack, which takes the file name in the status line from it.
    mPath = path;
    mSelectedTrack = -1;
    selectTrack(0);
}

void RovantaEngine::selectTrack(int index)
{
    // An index out of range is ignored and the current selection stays.
    if (!mGpx || index < 0 || index >= mGpx->getTrackCount())
        return;
    mSelectedTrack = index;
    const Track* track = currentTrack();
    // The empty track is selected all the same; drawTrack then leaves the canvas white.
    if (track->getWayPointCount() == 0) {
        setStatus(_("Selected track contains no waypoints"));
        return;
    }
    // A status line reads, for example, "tour.gpx  |  Unnamed track  |  120 points".
    const std::string name = track->getTrackName().empty() ? _("Unnamed track") : track->getTrackName();
    setStatus(fs::u8path(mPath).filename().u8string() + "  |  " + name + "  |  " +
              std::to_string(track->getWayPointCount()) + " " + _("points"));
}

// [SECTION] window

void RovantaEngine::attach(AppWindow* window, bool fullscreen)
{
    mWindow = window;
    mWindowExpanded = fullscreen;
    // The sizes given to both controls here are the ones layout works out again on every frame;
    // change them in both places.
    GuiWindow* root = window->main_window;
    mCanvas = root->addChild(
        new GuiCairoPanel(root, -1, 0, 0, window->w, canvasHeight(window->h), kWhite, window->renderer));
    mStatus = root->addChild(new GuiLabel(root, -1, 8, window->h - 22, window->w - 16, 22, kControlColor,
                                          mStatusText, GuiDefaultFont, GUI_LABEL_LEFT));
}

void RovantaEngine::layout(AppWindow* aw)
{
    if (!mCanvas || !mStatus)
        return;
    const int height = canvasHeight(aw->h);
    // layout runs on every frame, so the panel is resized only when the window's size has really
    // changed.
    if (mCanvas->mW != aw->w || mCanvas->mH != height)
        mCanvas->resize(aw->renderer, aw->w, height);
    mStatus->mY = aw->h - 22;
    mStatus->mW = std::max(1, aw->w - 16);
}

// [SECTION] drawing

// Equirectangular: longitudes shrink with the cosine of the mean latitude, so
// the track keeps its shape; the whole track is fitted and centred.
void RovantaEngine::drawTrack()
{
    cairo_t* cr = mCanvas->mCairo;
    // SOURCE replaces the pixels, alpha included, and so wipes the previous frame; OVER is then
    // set back for the line.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

    const Track* track = currentTrack();
    const int count = track ? track->getWayPointCount() : 0;
    // One point makes no line; the canvas is already cleared, so a former track does not linger.
    if (count < 2)
        return;
    double minLat = track->getWayPoint(0)->getLatitude(), maxLat = minLat;
    double minLon = track->getWayPoint(0)->getLongitude(), maxLon = minLon;
    for (int i = 1; i < count; ++i) {
        const WayPoint* p = track->getWayPoint(i);
        minLat = std::min(minLat, p->getLatitude());
        maxLat = std::max(maxLat, p->getLatitude());
        minLon = std::min(minLon, p->getLongitude());
        maxLon = std::max(maxLon, p->getLongitude());
    }
    // At a mean latitude of 60 degrees the factor is 0.5: a degree of longitude is drawn half as
    // wide as one of latitude.
    const double lonScale = std::cos((minLat + maxLat) / 2.0 * kPi / 180.0);
    // The floor avoids a division by zero for a track that runs along one meridian or stays in one
    // place.
    const double spanX = std::max((maxLon - minLon) * lonScale, 1e-9);
    const double spanY = std::max(maxLat - minLat, 1e-9);
    const double width = std::max(1.0, mCanvas->mW - 2.0 * kTrackMargin);
    const double height = std::max(1.0, mCanvas->mH - 2.0 * kTrackMargin);
    // The smaller ratio fits both ways. On a canvas of 840 by 440 the room is 800 by 400; spans of
    // 0.2 and 0.05 give 4000 and 8000, so 4000 is taken and the track covers 800 by 200.
    const double scale = std::min(width / spanX, height / spanY);
    const double left = (mCanvas->mW - spanX * scale) / 2.0;
    // Canvas y grows downwards, so latitudes are subtracted from this lower edge. In the example
    // above it is (440 + 200) / 2 = 320, with the top of the track at 120.
    const double bottom = (mCanvas->mH + spanY * scale) / 2.0;

    cairo_new_path(cr);
    for (int i = 0; i < count; ++i) {
        const WayPoint* p = track->getWayPoint(i);
        const double x = left + (p->getLongitude() - minLon) * lonScale * scale;
        const double y = bottom - (p->getLatitude() - minLat) * scale;
        // Without a current point cairo_line_to acts as a move, so the first waypoint needs no
        // case of its own.
        cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// [SECTION] loop

void RovantaEngine::onFrame(AppWindow* aw)
{
    // Only the attached window holds the canvas. layout goes first because drawTrack fits the line
    // to the panel's current size, and both precede the render that shows the result.
    if (aw == mWindow) {
        layout(aw);
        if (mCanvas)
            drawTrack();
    }
    SDL_SetRenderDrawColor(aw->renderer, 0, 0, 0, 255);
    SDL_RenderClear(aw->renderer);
    if (aw->main_window) {
        aw->main_window->update(SDL_GetTicks());
        aw->main_window->render(aw->renderer);
    }
    SDL_RenderPresent(aw->renderer);
}

void RovantaEngine::onEvent(AppWindow* aw, GuiEvent& ev)
{
    if (ev.type != GE_RawSDL || ev.raw == nullptr)
        return;
    // The toolkit leaves SDL_QUIT (Ctrl+C, SIGTERM, session end) to the
    // application while a window is open; without this the program would not stop.
    if (ev.raw->type == SDL_QUIT) {
        // Returns without passing the event on, so the window's controls do not see the quit.
        shutdown();
        return;
    }
    if (aw && aw->main_window)
        aw->main_window->handleEvent(ev);
}

// Index:
//   state       construction, destruction, current track, status line
//   loading     loadFile, loadInitialSample, adoptGpx, selectTrack
//   projection  the cached box and project
#include "RovantaEngine.h"

#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "Locale.h"
#include "OpenedPath.h"
#include "Track.h"
#include "ViewProjection.h"
#include "WayPoint.h"
#include "WayPointLayer.h"
#include "res.h"

#include "cvUtf8.h"

#include "GuiCairoPanel.h"
#include "GuiComboBox.h"
#include "GuiLabel.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// [SECTION] state

RovantaEngine::RovantaEngine()
    : mTestChecked(SDL_GetTicks()), mRestoreX(SDL_WINDOWPOS_CENTERED), mRestoreY(SDL_WINDOWPOS_CENTERED), mMap(_)
{
    // Frames are drawn only when something asked for one: an idle viewer
    // costs next to nothing.
    mRenderOnDemand = true;
    // A finished map picture wakes the loop, which takes it in its next pass.
    mMap.setPictureNotice(&GuiEngine::wakeFromAnyThread);
}

RovantaEngine::~RovantaEngine()
{
    for (cairo_surface_t* flag : {mFlagStart, mFlagFinish, mFlagA, mFlagB})
        if (flag)
            cairo_surface_destroy(flag);
}

Track* RovantaEngine::currentTrack() const
{
    // The track belongs to mGpx, so the pointer must not be kept across adoptGpx, which replaces
    // the document.
    if (!mGpx || mSelectedTrack < 0)
        return nullptr;
    return mGpx->getTrack(mSelectedTrack);
}

int RovantaEngine::lastWaypoint() const
{
    const Track* track = currentTrack();
    if (!track)
        return -1;
    // An empty track gives 0, as does a track with a single point; five points give 4. Only a
    // missing track gives -1.
    return track->getWayPointCount() > 0 ? track->getWayPointCount() - 1 : 0;
}

void RovantaEngine::setStatus(const std::string& text)
{
    // Stored before the label is looked at, so statusText() also answers while no label exists
    // yet.
    mStatusText = text;
    if (mStatus) {
        mStatus->setValueText(text);
        mStatus->invalidate();
    }
}

// [SECTION] loading

void RovantaEngine::loadInitialFile(const std::string& path, bool withItsMap)
{
    loadFile(path, withItsMap);
}

void RovantaEngine::loadFile(const std::string& path, bool withItsMap)
{
    try {
        // Asked first because a folder is no regular file either and would otherwise be reported
        // as not found.
        if (const std::string refusal = folderRefusal(path); !refusal.empty()) {
            setStatus(refusal);
            return;
        }
        std::error_code error; // a file that cannot be examined is not there
        if (!fs::is_regular_file(fs::u8path(path), error)) {
            setStatus(_("File not found: ") + path);
            return;
        }
        // A large file takes a while: show the window and what is being read first.
        setStatus(_("Reading ") + path);
        presentMainWindow();
        // A refused document leaves the track and its map as they were.
        if (adoptGpx(std::unique_ptr<Gpx>(AnalyzeXmlFile(path.c_str())), path) && withItsMap)
            loadMapBeside(path);
    } catch (const std::exception& e) {
        setStatus(_("Could not load GPX: ") + std::string(e.what()));
    }
}

void RovantaEngine::loadInitialSample()
{
    try {
        // The flag is set after adoptGpx because adoptGpx clears it. selectTrack has by then
        // written the map label with the flag still false, hence the second updateMapInfo.
        if (adoptGpx(std::unique_ptr<Gpx>(AnalyzeXmlBuf(SampleGpxText())), "sample.gpx")) {
            mShowingSample = true;
            updateMapInfo();
        }
    } catch (const std::exception& e) {
        setStatus(_("Could not load bundled sample: ") + std::string(e.what()));
    }
}

bool RovantaEngine::adoptGpx(std::unique_ptr<Gpx> loaded, const std::string& path)
{
    // Tested before any member changes. The document came in by value, so a refused one is freed
    // on return.
    if (!loaded || loaded->getTrackCount() == 0) {
        setStatus(_("No tracks found in ") + path);
        return false;
    }
    // Makes every key of the previous document stale: a box cached under {3, 0} no longer matches
    // track 0 of the next one, {4, 0}, even if both tracks share an address.
    ++mDocumentGeneration;
    mGpx = std::move(loaded);
    // These are bare pointers to way points of the document, so they have to be collected anew as
    // soon as mGpx is replaced.
    mWayPoints = namedWayPoints(*mGpx);
    mPath = path;
    mShowingSample = false;
    updateWindowTitle();
    if (mTrackChoice) {
        mTrackChoice->clear();
        // Item ids are the track indices, counted from 0, while the substitute names count from 1:
        // a nameless first track is listed as "Track 1".
        for (int i = 0; i < mGpx->getTrackCount(); ++i) {
            const std::string& name = mGpx->getTrack(i)->getTrackName();
            mTrackChoice->addItem(i, name.empty() ? _("Track ") + std::to_string(i + 1) : cvOneLineText(name));
        }
        mTrackChoice->setSelectedIndex(0, false);
        mTrackChoice->invalidate();
    }
    // Has to precede selectTrack, which calls followTrackWithMap: the area kept here was cut
    // around a track of the previous document.
    mMapArea.reset();  // the map that follows comes with the document
    selectTrack(0);
    return true;
}

void RovantaEngine::selectTrack(int index)
{
    // An index out of range changes nothing. Past this check currentTrack() cannot miss, which is
    // why its result is used below without a null test.
    if (!mGpx || index < 0 || index >= mGpx->getTrackCount())
        return;
    mSelectedTrack = index;
    // Brings the list in line when the selection was made elsewhere; after adoptGpx it already
    // stands at 0.
    if (mTrackChoice && mTrackChoice->getSelectedIndex() != index) {
        mTrackChoice->setSelectedIndex(index, false);
        mTrackChoice->invalidate();
    }
    // Zoom and pan start afresh for each selection, while the view angles stay as the user left
    // them.
    mView.mZoom = 1.0;
    mView.mPanX = mView.mPanY = 0.0;
    // The cursor starts on the first point and both markers are unset; -1 stands for "none" in all
    // three.
    mCursor = 0;
    mMarkA = mMarkB = -1;
    const Track* track = currentTrack();
    if (track->getWayPointCount() == 0) {
        mCursor = -1;
        setStatus(_("Selected track contains no waypoints"));
    } else {
        const std::string name =
            track->getTrackName().empty() ? _("Unnamed track") : cvOneLineText(track->getTrackName());
        // Reads, for example, "tour.gpx  |  Morning  |  12 points".
        setStatus(cvOneLineText(fs::u8path(mPath).filename().u8string()) + "  |  " + name + "  |  " +
                  countText(track->getWayPointCount(), "%d point", "%d points"));
    }
    // These updates come after the cursor and markers are reset. updateMapInfo follows
    // followTrackWithMap, since that may replace the map which the label describes.
    updateMarkInfo();
    followTrackWithMap();
    updateMapInfo();
    requestFrame();
}

// [SECTION] projection

TrackKey RovantaEngine::trackKey(const Track* track) const
{
    // Tracks are matched by address, one by one; currentKey() spares the selected track this
    // search.
    if (mGpx)
        for (int i = 0; i < mGpx->getTrackCount(); ++i)
            if (mGpx->getTrack(i) == track)
                return TrackKey{mDocumentGeneration, i};
    return TrackKey{mDocumentGeneration, -1};
}

TrackKey RovantaEngine::currentKey() const
{
    return TrackKey{mDocumentGeneration, currentTrack() ? mSelectedTrack : -1};
}

GeoBox RovantaEngine::projectionBox(Track* track) const
{
    GeoBox map;
    // Returns past the cache, so the box kept for a track stays as it is. Without a map the sample
    // is fitted like any other track.
    if (mShowingSample && mMap.extent(map))
        return map;
    const TrackKey key = track == currentTrack() ? currentKey() : trackKey(track);
    // Tracks outside the document would all share index -1, so their boxes are computed on each
    // call and not kept.
    if (key.index < 0)
        return trackBox(*track);
    // One box is kept: asking for {3, 1} after {3, 0} computes it again, repeated calls for the
    // same track do not.
    if (key != mProjectionKey) {
        mProjectionBox = trackBox(*track);
        mProjectionKey = key;
    }
    return mProjectionBox;
}

ViewProjection RovantaEngine::trackProjection(Track* track) const
{
    return ViewProjection(mView, projectionBox(track), *track);
}

void RovantaEngine::project(Track* track, double latitude, double longitude, double elevation, double& x, double& y,
                            bool includePan) const
{
    trackProjection(track).project(latitude, longitude, elevation, x, y, includePan);
}

void RovantaEngine::project(Track* track, WayPoint* point, double& x, double& y, bool includePan) const
{
    // Built once for both uses, so that the elevation and the position come from the same box and
    // view.
    const ViewProjection projection = trackProjection(track);
    projection.project(point->getLatitude(), point->getLongitude(),
                       projection.drawnElevation(point->getElevation(), mShowHeightEnabled), x, y, includePan);
}

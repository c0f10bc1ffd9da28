// RovantaEngine: the application on the toolkit's engine. It owns the open
// document and all view state, holds the main window's controls, loads
// documents and selects tracks, and draws the track view once per frame.
//
// Sources:
//   RovantaEngine.cpp   state, loading, track selection, projection
//   MainWindow.cpp      attach (the controls), layout, options, fit to screen
//   EngineFrame.cpp     onFrame, drawTrack
//   EngineInput.cpp     onEvent: commands, keys, wheel, clicks and drags
//   EngineCursor.cpp    cursor, markers, zoom, pan, centring, direction, status
//   AngleFields.cpp     the three angle fields and perspectives
//   InfoTree.cpp        the information tree
//   EngineGraph.cpp     the statistics graph under the track view
//   FileDialogs.cpp     the file chooser for GPX and map files
//   EngineDialogs.cpp   the dialog's commands and what its end loads
//   EngineMap.cpp       loading OpenStreetMap files into the map layer
//   EngineDownload.cpp  the map of a track without a twin, from the Overpass server
//   TestTour.cpp        the timed tour of --testmode
#pragma once

#include "GraphView.h"
#include "InfoRows.h"
#include "MapLayer.h"
#include "MapTrackLines.h"
#include "OsmMapReader.h"
#include "TrackCanvas.h"
#include "TrackFigureCache.h"
#include "TrackKey.h"
#include "ViewProjection.h"

#include "GuiEngine.h"

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Gpx;
class GuiButton;
class GuiCairoPanel;
class GuiCheckBox;
class GuiComboBox;
class GuiLabel;
class GuiObject;
class GuiTextCtrl;
class GuiTreeListCtrl;
class Track;
class WayPoint;
struct DownloadSettings;

class RovantaEngine : public GuiEngine
{
public:
    RovantaEngine();
    ~RovantaEngine() override;

    void onFrame(AppWindow* aw) override;
    void onEvent(AppWindow* aw, GuiEvent& ev) override;

    // [main window]
    void attach(AppWindow* window, bool fullscreen);
    void layout(AppWindow* aw);
    void bindOption(GuiCheckBox* checkBox, bool& flag);
    void toggleOption(GuiCheckBox* checkBox, bool& flag);
    void toggleMaximized();
    void updateMaximizeLabel();
    // The open document's file name in the window title.
    void updateWindowTitle();
    // Writes the three view angles into their text fields.
    void updateAngleInputs();

    // [state and loading]
    Track* currentTrack() const;
    int lastWaypoint() const;
    void setStatus(const std::string& text);
    const std::string& statusText() const { return mStatusText; }
    void loadInitialFile(const std::string& path, bool withItsMap = true);
    void loadInitialSample();
    // A document opened `withItsMap` brings its map along (loadMapBeside);
    // without, the map shown stays for the caller to replace.
    void loadFile(const std::string& path, bool withItsMap = true);
    // False, with the status saying so, when the document has no tracks.
    bool adoptGpx(std::unique_ptr<Gpx> loaded, const std::string& path);
    void selectTrack(int index);
    // The file chooser, modal, for a GPX or a map file; both start in
    // chooserFolder().
    void openFileDialog();
    void openMapDialog();
    // A file dropped on the window: a map file (isMapFile) into the map
    // layer, any other as a document, as the chooser would open it.
    void openDropped(const std::string& path);
    // The folder chosen last this run, else the open document's, else
    // mStartFolder (the working directory when that is empty).
    std::string chooserFolder() const;

    // [projection] Canvas position of a geographic position, or of a point
    // (at its own elevation with heights shown, else on the ground).
    // The track needs at least one point.
    void project(Track* track, double latitude, double longitude, double elevation, double& x, double& y,
                 bool includePan) const;
    void project(Track* track, WayPoint* point, double& x, double& y, bool includePan) const;

    // [input] Window coordinates of the pointer inside the track view or the graph.
    bool mouseOverCanvas() const;
    bool mouseOverStatistics() const;
    bool overCanvas(int x, int y) const;
    bool overStatistics(int x, int y) const;

    // [cursor, markers and view]
    void setCursor(int index);
    void moveCursor(int delta);
    void setMark(bool first);
    void rotateAngle(int& angle, int delta);
    void applyPerspective(int perspective);
    bool angleInputFocused() const;
    void applyAngleInputs();
    // Escape in an angle field: the fields show the angles in force again and
    // the keyboard goes back to the view.
    void leaveAngleInputs();
    void resetView();
    void zoomBy(double factor);
    void zoomAt(double factor, double canvasX, double canvasY);
    void centerOnCursor();
    void setFreeCursorMode(bool enabled);
    void setFreeCursorPosition(int windowX, int windowY);
    void updateDirection();
    void selectNearestWaypoint(int windowX, int windowY);
    // With way points shown, a click within reach of one names it and its
    // position in the status line; false when none is that near.
    bool showWayPointAt(int windowX, int windowY);
    void updateCursorStatus();
    // What ticking an option does at once: "Center cursor" centres, "Follow
    // direction" turns the view (and centres when ticked).
    void optionChanged(int id, bool enabled);

    // [information tree]
    void updateMarkInfo();
    void rebuildInfoTree();
    // Fits the columns to the rows and the tree's room again (the tree's
    // height decides whether its vertical bar takes some of the width).
    void fitInfoColumns();

    // [map]
    void loadInitialMap(const std::string& path);
    void loadMap(const std::string& path);
    // The map label: the file and its ways, or that it misses the user's track.
    void updateMapInfo();
    void loadDefaultMap();
    // The map of a track just opened: its ".osm" twin, else the one downloaded
    // for it, else none.
    void loadMapBeside(const std::string& trackPath);
    // A map cut to the area around the track is read again for a selected
    // track that leaves the area.
    void followTrackWithMap();
    // Map files larger than this are cut to the area around the track
    // (kOsmCutAbove unless changed).
    void setMapCutAbove(uint64_t bytes) { mMapCutAbove = bytes; }
    // Makes a read map the shown one.
    void adoptMap(OsmMapData data, const std::string& path);
    // How maps are read: cut around the selected track when they are large.
    OsmReadOptions mapReadOptions() const;

    // [map download] Fetches the selected track's map into `destination`;
    // true when it holds a checked map now, read into `downloaded` by the
    // check. Failures are reported by reportMapDownloadError, a cancel in the
    // status line.
    bool downloadMap(const std::string& destination, OsmMapData& downloaded);
    void reportMapDownloadError(const std::string& reason);

    // [test tour]
    void runTestStep(AppWindow* aw);
    bool testStepDue() const;
    // When the tour's next step falls due (the loop wakes for it).
    Uint32 nextTestStepAt() const;

    // [drawing]
    void drawTrack();
    void drawStatistics();
    // Shows the map picture the map's worker finished; keeps the loop looking while it works.
    void watchMapRendering();

    // [what is shown] The open document and where the cursor and markers are.
    const Gpx* document() const { return mGpx.get(); }
    const std::string& documentPath() const { return mPath; }
    const std::vector<const WayPoint*>& wayPoints() const { return mWayPoints; }
    int selectedTrack() const { return mSelectedTrack; }
    int cursor() const { return mCursor; }
    int markA() const { return mMarkA; }
    int markB() const { return mMarkB; }
    // A right-button drag of the view is under way.
    bool dragging() const { return mDragging; }
    const MapLayer& map() const { return mMap; }
    const TrackCanvas& trackCanvas() const { return mTrackCanvas; }
    // The legend key: shows or hides the map's legend and says so. The legend
    // stays hidden while the map misses the selected track.
    void toggleLegend();
    // The map's area and the selected track's box do not overlap (a track of
    // the user's; the sample gives the view to the map).
    bool mapMissesTrack() const;
    // Draws and shows one frame of the main window now, outside the loop's pace.
    void presentMainWindow();

    bool mTestmode = false;
    bool mTestPassed = false;
    double mTestSpeed = 1.0;
    AppWindow* mWindow = nullptr;
    GuiButton* mOpen = nullptr;
    GuiButton* mPrevious = nullptr;
    GuiButton* mNext = nullptr;
    GuiButton* mMaximize = nullptr;
    GuiComboBox* mTrackChoice = nullptr;
    GuiCairoPanel* mCanvas = nullptr;
    GuiCairoPanel* mStatCanvas = nullptr;
    GuiLabel* mStatus = nullptr;
    GuiTreeListCtrl* mInfoTree = nullptr;
    GuiLabel* mMapInfo = nullptr;
    GuiTextCtrl* mAngleXInput = nullptr;
    GuiTextCtrl* mAngleYInput = nullptr;
    GuiTextCtrl* mAngleZInput = nullptr;
    GuiComboBox* mStatChoice = nullptr;
    GuiComboBox* mPerspective = nullptr;
    GuiComboBox* mCursorMode = nullptr;
    GuiCheckBox* mCenterCursor = nullptr;
    GuiCheckBox* mFollowDirection = nullptr;
    GuiCheckBox* mShowWaypoints = nullptr;
    GuiCheckBox* mShowHeight = nullptr;
    GuiCheckBox* mShowDirect = nullptr;
    GuiCheckBox* mShowMap = nullptr;
    // The folder the viewer was started in (before it moved to its data root).
    std::string mStartFolder;
    cairo_surface_t* mFlagStart = nullptr;
    cairo_surface_t* mFlagFinish = nullptr;
    cairo_surface_t* mFlagA = nullptr;
    cairo_surface_t* mFlagB = nullptr;
    int mStatisticMode = 0;
    // Zoom, pan, angles and rotation of the track view, and its canvas size
    // (set by layout).
    ViewState mView;
    double mFreeCursorLatitude = 0.0;
    double mFreeCursorLongitude = 0.0;
    // The five options bound pairwise, in this order, to the check boxes
    // from mCenterCursor to mShowDirect.
    bool mCenterCursorEnabled = false;
    bool mFollowDirectionEnabled = false;
    bool mShowWaypointsEnabled = false;
    bool mShowHeightEnabled = false;
    bool mShowDirectEnabled = false;
    bool mShowMapEnabled = true;
    bool mFreeCursorMode = false;
    bool mOpeningMap = false;
    bool mWindowExpanded = false;

private:
    static const int kRestoreWidth = 1100;
    static const int kRestoreHeight = 720;
    static const Uint32 kMapRestMs = 100;

    std::unique_ptr<Gpx> mGpx;
    // The document's named way points (namedWayPoints), drawn over the view.
    std::vector<const WayPoint*> mWayPoints;
    std::string mPath;
    // The built-in sample is shown, no track of the user's: a map then sets
    // the view's box instead of the sample's track.
    bool mShowingSample = false;
    // The legend as the legend key left it.
    bool mLegendWanted = true;
    // The information tree's rows, whole: the tree holds them cut to its columns.
    std::vector<InfoRow> mInfoRows;
    // Where the user last chose a file this run; empty before.
    std::string mLastChosenFolder;
    std::vector<std::pair<GuiObject*, int>> mRightControls;
    Uint32 mTestChecked;
    unsigned mTestStep = 0;
    int mSelectedTrack = -1;
    int mCursor = -1;
    int mMarkA = -1;
    int mMarkB = -1;
    bool mDragging = false;
    // Counts the documents adopted: with the track index it tells every cache
    // which track it holds, whatever address a new document's tracks get.
    size_t mDocumentGeneration = 0;
    // The box of the track mProjectionKey names, for the projection.
    mutable TrackKey mProjectionKey;
    mutable GeoBox mProjectionBox;
    int mRestoreX;
    int mRestoreY;
    int mRestoreWidth = kRestoreWidth;
    int mRestoreHeight = kRestoreHeight;
    int mDragX = 0;
    int mDragY = 0;

    // The view takes the track canvas's size, at least one pixel each way.
    void adoptCanvasSize();
    void openChooser(const std::string& title, const std::vector<std::string>& filters);
    // The key of a track of the open document (index -1 for any other track),
    // and of the selected one.
    TrackKey trackKey(const Track* track) const;
    TrackKey currentKey() const;
    // The box the view fits: the map's while the sample is shown over a map
    // (no track of the user's to fit), else the track's, cached by its key.
    GeoBox projectionBox(Track* track) const;
    // The view of the track (with at least one point) over its box and ground.
    ViewProjection trackProjection(Track* track) const;
    // Not const: drawing the scene brings the map cache up to date.
    TrackScene trackScene();

    // [input] steps of onEvent; each returns true when it consumed the event.
    bool handleSelection(const GuiEvent& ev);
    bool handleButton(const GuiEvent& ev);
    bool handleKey(const SDL_KeyboardEvent& key);
    // Keys an angle field with the focus leaves to the engine: Enter, Escape.
    bool handleAngleKey(const SDL_KeyboardEvent& key);
    bool handleMouse(AppWindow* aw, const SDL_Event& raw);
    // The dialog's commands go to it; true when the command was the modal window's.
    bool routeDialogCommand(AppWindow* aw, GuiEvent& ev);
    // modal_closed: load what an accepted file chooser names, then drop the dialog.
    void closeDialog(const GuiEvent& ev);
    // Whole-track and stretch figures of the selected track, kept per track.
    const TrackFigureCache& figures() const;

    // [map download] The settings, read at the first download.
    const DownloadSettings& downloadSettings(std::string& refusal);
    // Keeps the window answering while the transfer runs; false cancels, and
    // `close` then holds a close of the window that asked for it.
    bool waitDuringDownload(std::optional<SDL_Event>& close);
    std::shared_ptr<const DownloadSettings> mDownloadSettings;

    std::string mStatusText;
    // The loaded map, its cached image and its drawing under the track.
    MapLayer mMap;
    // The map view noted last (wantedView) and when it was first seen.
    std::size_t mMapViewSeen = 0;
    Uint32 mMapViewSeenAt = 0;
    // Set while the map holds only the area around a track (a file larger
    // than mMapCutAbove, cut by the reader).
    std::optional<OsmBox> mMapArea;
    uint64_t mMapCutAbove = kOsmCutAbove;
    // The track canvas strokes its lines with the map's scan converter.
    MapTrackLines mTrackLines;
    TrackCanvas mTrackCanvas{&mTrackLines};
    mutable TrackFigureCache mFigures;
    GraphView mGraph;
};

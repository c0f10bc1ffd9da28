// RovantaEngine: the application on the toolkit's engine. It owns the open
// document, shows the selected track in a drawing panel with a status line
// under it, and hands the window's events on to its controls.
#pragma once

#include "Gpx.h"

#include "GuiEngine.h"

#include <memory>
#include <string>

class GuiCairoPanel;
class GuiLabel;
class Track;

class RovantaEngine : public GuiEngine {
public:
    RovantaEngine();
    ~RovantaEngine() override;

    void onFrame(AppWindow* aw) override;
    void onEvent(AppWindow* aw, GuiEvent& ev) override;

    // Fills the main window with the track view and the status line.
    void attach(AppWindow* window, bool fullscreen);

    Track* currentTrack() const;
    void setStatus(const std::string& text);
    const std::string& statusText() const { return mStatusText; }

    void loadInitialFile(const std::string& path);
    void loadInitialSample();
    void loadFile(const std::string& path);
    // Makes a read document the open one; refuses an empty one.
    void adoptGpx(std::unique_ptr<Gpx> loaded, const std::string& path);
    void selectTrack(int index);

    bool mTestmode = false;
    bool mTestPassed = false;
    double mTestSpeed = 1.0;
    AppWindow* mWindow = nullptr;
    GuiCairoPanel* mCanvas = nullptr;
    GuiLabel* mStatus = nullptr;
    std::unique_ptr<Gpx> mGpx;
    std::string mPath;
    int mSelectedTrack = -1;
    bool mWindowExpanded = false;

private:
    void layout(AppWindow* aw);
    void drawTrack();

    std::string mStatusText;
};

// The viewer in German: with LANGUAGE=de and the catalogue the build compiles
// into data/locale, the main window's buttons, tooltips, lists, tree and status
// line show the German texts, while numbers and units stay as they are.
#include "RovantaEngine.h"

#include "ControlId.h"
#include "Locale.h"

#include "GuiButton.h"
#include "GuiComboBox.h"
#include "GuiFonts.h"
#include "GuiLabel.h"
#include "GuiTreeListCtrl.h"
#include "GuiWindow.h"
#include "viewer_engine.h"
#include "viewer_status.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

// SetUp fixes the language in the environment, loads the catalogue and only then builds the engine
// and its window, so the widgets are created with German in force. The fixture's tests run in this
// process and read captions, tree cells and the status text straight from the widgets and the
// engine, without running the event loop. The last test starts the program as a process of its
// own, whose texts cannot be read that way, so it compares the width of what is drawn.
class GermanViewerOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(viewertest::prepareOnX11()) << "run under tools/with-xvfb.sh, in the build tree";
        // LANGUAGE counts only with a locale other than "C".
        setenv("LANG", "C.UTF-8", 1);
        setenv("LANGUAGE", "de", 1);
        // LC_ALL outranks LC_MESSAGES, and both outrank LANG: a "C" left in either by the shell
        // would turn translation off in spite of LANGUAGE.
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        initializeLocale(nullptr);
        engine = std::make_unique<RovantaEngine>();
        window = viewertest::openMainWindow(*engine);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the global is already null
        // when the engine goes.
        MainAppWindow = nullptr;
        unsetenv("LANGUAGE");
    }

    // Looks only at the direct children of the main window and returns null when none has the id,
    // so a caller checks the result before using it.
    const GuiObject* control(int id) const
    {
        for (const GuiObject* child : window->main_window->mChildren)
            if (child->mId == id)
                return child;
        return nullptr;
    }
    // Gathers the first column of the tree. Being a set, it tells whether a label is there and not
    // how often: one that stands under two headings still counts 1.
    std::set<std::string> treeLabels() const
    {
        std::set<std::string> labels;
        for (const GuiTreeListCtrl::Item& item : engine->mInfoTree->mItems)
            if (!item.cells.empty())
                labels.insert(item.cells[0]);
        return labels;
    }

    std::unique_ptr<RovantaEngine> engine;
    AppWindow* window = nullptr;
};

TEST_F(GermanViewerOnX11, ControlsSpeakGerman)
{
    ASSERT_NE(control(ID_OPEN), nullptr);
    EXPECT_EQ(control(ID_OPEN)->mTooltip, "Eine GPX-Trackdatei öffnen");
    EXPECT_EQ(engine->mOpen->mLabel, "GPX öffnen");
    EXPECT_EQ(control(ID_SHOW_MAP)->mTooltip, "Den OpenStreetMap-Hintergrund zeigen oder verbergen");
    EXPECT_EQ(engine->mCursorMode->getSelectedLabel(), "Wegpunkt");
    EXPECT_EQ(engine->mPerspective->getSelectedLabel(), "Normal");
    EXPECT_EQ(engine->mInfoTree->getColumn(1)->title, "Wert");
}

// German words run longer than the English ones: each caption must still fit
// its control whole, not end cut off in "…".
TEST_F(GermanViewerOnX11, EveryCaptionFitsItsControl)
{
    // Measures with the font the control itself holds. If measuring fails, the width stays 0 and
    // would fit anywhere, so the EXPECT records the failure here.
    const auto width = [](TTF_Font* font, const std::string& text) {
        int w = 0;
        int h = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0) << text;
        return w;
    };
    const auto checkCaptions = [&] {
        for (const GuiObject* child : window->main_window->mChildren) {
            if (const auto* button = dynamic_cast<const GuiButton*>(child)) {
                if (!button->mLabel.empty()) {
                    EXPECT_LE(width(button->mFont, button->mLabel), button->captionRoom()) << button->mLabel;
                }
            } else if (const auto* label = dynamic_cast<const GuiLabel*>(child)) {
                EXPECT_LE(width(label->mFont, label->mText), label->mW) << label->mText;
            }
        }
    };
    checkCaptions();
    // The button has two captions and shows one at a time, so the expanded state is set by hand
    // and all captions are measured again with the other one in place.
    engine->mWindowExpanded = true;
    engine->updateMaximizeLabel();
    EXPECT_EQ(engine->mMaximize->mLabel, "Fenster wiederherstellen");
    checkCaptions();
}

TEST_F(GermanViewerOnX11, TreeAndStatusLineOfAnOpenedTrackSpeakGerman)
{
    engine->loadFile(std::string(ROVANTA_CORPUS) + "/gpx/gpxpy__Mojstrovka.gpx");
    EXPECT_NE(engine->statusText().find(" Punkte"), std::string::npos) << engine->statusText();
    // Marking starts at point 3 and ends at point 40; the span between them is what gives the tree
    // its A-B rows.
    engine->setCursor(3);
    engine->setMark(true);
    engine->setCursor(40);
    engine->setMark(false);
    const std::set<std::string> labels = treeLabels();
    for (const char* german :
         {"Track-Info", "Track-Auswertung", "A-B-Auswertung", "Startzeit", "Min. Höhe", "Dauer", "Strecke",
          "Wegpunkt A", "Luftlinie", "Anstieg", "Abstieg", "Bewegungszeit", "Bewegungsschnitt"})
        EXPECT_EQ(labels.count(german), 1u) << german;
    // Finding the German labels does not rule out English ones beside them, so two of those are
    // checked to be absent.
    EXPECT_EQ(labels.count("Track info"), 0u);
    EXPECT_EQ(labels.count("Distance"), 0u);
}

TEST_F(GermanViewerOnX11, FailuresAreReportedInGerman)
{
    engine->loadFile("/nonexistent/walk.gpx");
    EXPECT_EQ(engine->statusText(), "Datei nicht gefunden: /nonexistent/walk.gpx");
}

// The real program, started with LANGUAGE=de: its status line shows the
// German report of a missing file, as wide as the German text.
TEST(GermanProgramOnX11, TheStatusLineReportsInGerman)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    const std::string missing = "/nonexistent/walk.gpx";
    setenv("LANG", "C.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
    x11viewer::ViewerProcess program(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin", {missing});
    // The child received its environment when it was started, so taking the variable away here no
    // longer affects it and keeps German from later tests.
    unsetenv("LANGUAGE");
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const int german = x11viewer::viewerTextWidth("Datei nicht gefunden: " + missing);
    // The width can tell the languages apart only if the two reports differ in width, so this is
    // settled before the window is measured.
    ASSERT_NE(german, x11viewer::viewerTextWidth("File not found: " + missing));
    // The window can be found before its status line is drawn, hence the polling. Up to 4 pixels
    // of difference pass: for an expected 300, anything from 296 to 304.
    EXPECT_TRUE(x11viewer::waitUntil([&] { return std::abs(x11viewer::statusTextWidth(window) - german) <= 4; }))
        << "status " << x11viewer::statusTextWidth(window) << " pixels wide, expected " << german;
}

} // namespace

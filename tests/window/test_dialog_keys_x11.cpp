// Dialogs in real windows on the X server: the window manager's close of a
// dialog (XDestroyWindow from outside as `xdotool windowclose` does, or a
// WM_DELETE_WINDOW message) cancels it and leaves the main window open; Escape
// cancels and Return accepts in the message box, the question dialog and the
// file chooser, where Return in the name field opens as the Open button does;
// once a dialog is gone the keys reach the main window again.
#include "GuiMessageDialog.h"
#include "GuiOpenFileDialog.h"
#include "GuiQuestionDialog.h"
#include "GuiTextCtrl.h"
#include "GuiTr.h"
#include "dialog_owner.h"
#include "temp_dir.h"
#include "x11_test_support.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <SDL_syswm.h>

using namespace guitest;

namespace {

unsigned long xWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

class DialogsOnX11 : public X11WindowTest
{
protected:
    void SetUp() override
    {
        GuiSetLanguage("C");
        openWindow("main", 360, 240);
        owner = std::make_unique<DialogOwner>(*engine);
    }
    void TearDown() override
    {
        owner.reset();
        X11WindowTest::TearDown();
    }

    template <class D, class... A>
    D* openDialog(A&&... args)
    {
        dialogWindow = engine->createAppDialogAs<D>(engine.get(), "dialog", 60, 60, 420, 300,
                                                    std::forward<A>(args)...);
        EXPECT_NE(dialogWindow, nullptr);
        if (!dialogWindow)
            return nullptr;
        engine->openModal(dialogWindow->main_window);
        return static_cast<D*>(dialogWindow->main_window);
    }
    // Keys go to the window under the pointer: the pointer moves into the
    // dialog (from elsewhere, so the move is seen) and clicks a free spot first.
    bool keysToDialog(const std::vector<std::string>& names)
    {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(dialogWindow->window, &wx, &wy);
        std::vector<std::string> args{"mousemove", "0", "0", "mousemove", "--sync", std::to_string(wx + 5), std::to_string(wy + 5),
                                      "click", "1", "key", "--delay", "60"};
        args.insert(args.end(), names.begin(), names.end());
        return xdotool.run(args);
    }
    bool dialogOpen() const { return engine->mWindows.count(dialogId()) == 1; }
    // Whether the main window received a press of `key` since event number `from`.
    bool mainWindowKeyDown(size_t from, SDL_Keycode key) const
    {
        for (size_t i = from; i < engine->events.size(); ++i) {
            const SeenEvent& seen = engine->events[i];
            if (seen.window == aw && seen.hasRaw && seen.raw.type == SDL_KEYDOWN && seen.raw.key.keysym.sym == key)
                return true;
        }
        return false;
    }
    Uint32 dialogId() const { return mDialogId; }

    // Runs until the owner saw the dialog end (or the frame limit); the main
    // window must still be there and the loop go on.
    void runUntilClosed(const std::function<void()>& act)
    {
        mDialogId = dialogWindow->id;
        runScriptAndCheck({{[] { return true; }, act}});
    }
    // Runs the steps and then waits for the dialog's end, as above.
    void runScriptAndCheck(std::vector<Step> steps)
    {
        engine->mQuitRequested = false;
        engine->mStopping = false;
        bool quitAtTheEnd = true;
        int closedAt = -1;
        steps.push_back({[&] { return !owner->closed.empty(); },
                         [&] {
                             quitAtTheEnd = engine->mQuitRequested;
                             closedAt = engine->frames;
                         }});
        runScript(steps);
        ASSERT_EQ(owner->closed.size(), 1u) << "frames run: " << engine->frames;
        EXPECT_FALSE(quitAtTheEnd) << "only the main window's close ends the program";
        EXPECT_GE(engine->frames, closedAt + 20) << "the loop went on";
        EXPECT_FALSE(dialogOpen()) << "the owner destroyed the dialog window";
        EXPECT_EQ(engine->mModalWindow, nullptr);
        EXPECT_EQ(engine->mWindows.count(aw->id), 1u) << "the main window stays open";
    }

    std::unique_ptr<DialogOwner> owner;
    AppWindow* dialogWindow = nullptr;
    Uint32 mDialogId = 0;
    testsupport::TempDir tmp;
};

} // namespace

TEST_F(DialogsOnX11, WindowManagerCloseOfTheFileChooserCancelsItOnly)
{
    struct Case
    {
        const char* how;
        std::function<bool(unsigned long)> close;
    };
    const Case cases[] = {
        {"destroyed from outside", [](unsigned long xid) {
             return x11viewer::xdotool("windowclose " + std::to_string(xid));
         }},
        {"WM_DELETE_WINDOW", [](unsigned long xid) { return x11viewer::requestClose(xid); }},
    };
    for (const Case& c : cases) {
        owner->closed.clear();
        auto* chooser =
            openDialog<GuiOpenFileDialog>(tmp.path(), std::vector<std::string>{".gpx"});
        ASSERT_NE(chooser, nullptr);
        const unsigned long xid = xWindowOf(dialogWindow->window);
        ASSERT_NE(xid, 0u);
        runUntilClosed([&] { EXPECT_TRUE(c.close(xid)) << c.how; });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Cancel)) << c.how;
    }
}

TEST_F(DialogsOnX11, EscapeAndReturnEndEachDialog)
{
    tmp.makeFile("walk.gpx", "track");
    struct Case
    {
        const char* what;
        std::function<void()> open;
        std::vector<std::string> keys;
        ModalResult result;
    };
    const Case cases[] = {
        {"message box, Return", [&] { openDialog<GuiMessageDialog>("Saved."); }, {"Return"}, ModalResult::Ok},
        {"message box, Escape", [&] { openDialog<GuiMessageDialog>("Saved."); }, {"Escape"}, ModalResult::Cancel},
        {"question, Return", [&] { openDialog<GuiQuestionDialog>("Replace?"); }, {"Return"}, ModalResult::Yes},
        {"question, Escape", [&] { openDialog<GuiQuestionDialog>("Replace?"); }, {"Escape"}, ModalResult::Cancel},
        {"file chooser, Escape",
         [&] { openDialog<GuiOpenFileDialog>(tmp.path(), std::vector<std::string>{".gpx"}); },
         {"Escape"},
         ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        owner->closed.clear();
        c.open();
        ASSERT_NE(dialogWindow, nullptr) << c.what;
        runUntilClosed([&] { EXPECT_TRUE(keysToDialog(c.keys)); });
        if (HasFatalFailure())
            return;
        EXPECT_EQ(owner->closed[0].result, static_cast<int>(c.result)) << c.what;
    }
}

TEST_F(DialogsOnX11, ReturnInTheNameFieldOfTheFileChooserOpensTheFile)
{
    tmp.makeFile("walk.gpx", "track");
    bool accepted = false;
    std::string picked;
    owner->onClosed = [&](GuiEvent& ev) {
        if (auto* d = dynamic_cast<GuiFileDialog*>(ev.cmd.source)) {
            accepted = d->wasAccepted();
            picked = d->getSelectedPath();
        }
    };
    auto* chooser = openDialog<GuiOpenFileDialog>(tmp.path(), std::vector<std::string>{".gpx"});
    ASSERT_NE(chooser, nullptr);
    const GuiTextCtrl* field = chooser->mFilenameField;
    int wx = 0, wy = 0;
    mDialogId = dialogWindow->id;
    runScriptAndCheck({
        {[] { return true; },
         [&] {
             SDL_GetWindowPosition(dialogWindow->window, &wx, &wy);
             EXPECT_TRUE(xdotool.run({"mousemove", "--sync", std::to_string(wx + field->mX + 20),
                                      std::to_string(wy + field->mY + field->mH / 2), "click", "1", "type",
                                      "--delay", "30", "walk.gpx"}));
         }},
        {[&] { return dialogOpen() && chooser->getFilenameText() == "walk.gpx"; },
         [&] { EXPECT_TRUE(keysToDialog({"Return"})); }},
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Ok));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(picked, std::filesystem::canonical(tmp.path()).string() + "/walk.gpx");
}

TEST_F(DialogsOnX11, ANameTypedAsSoonAsTheFileChooserOpensIsWhatReturnOpens)
{
    tmp.makeFile("walk.gpx", "track");
    std::string picked;
    owner->onClosed = [&](GuiEvent& ev) {
        if (auto* d = dynamic_cast<GuiFileDialog*>(ev.cmd.source))
            picked = d->wasAccepted() ? d->getSelectedPath() : "";
    };
    ASSERT_NE(openDialog<GuiOpenFileDialog>(tmp.path(), std::vector<std::string>{".gpx"}), nullptr);
    runUntilClosed([&] { EXPECT_TRUE(keysToDialog({"w", "a", "l", "k", "period", "g", "p", "x", "Return"})); });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Ok));
    EXPECT_EQ(picked, std::filesystem::canonical(tmp.path()).string() + "/walk.gpx");
}

TEST_F(DialogsOnX11, KeysReachTheMainWindowAgainOnceADialogClosed)
{
    // Without a window manager nobody hands the focus back: X leaves it with
    // no window once the dialog that had it is gone.
    struct Case
    {
        const char* what;
        std::function<void()> open;
        const char* key;
    };
    const Case cases[] = {
        {"message box", [&] { openDialog<GuiMessageDialog>("Saved."); }, "Return"},
        {"file chooser", [&] { openDialog<GuiOpenFileDialog>(tmp.path(), std::vector<std::string>{".gpx"}); },
         "Escape"},
    };
    for (const Case& c : cases) {
        owner->closed.clear();
        c.open();
        ASSERT_NE(dialogWindow, nullptr) << c.what;
        runUntilClosed([&] { EXPECT_TRUE(keysToDialog({c.key})); });
        if (HasFatalFailure())
            return;
        const size_t from = engine->events.size();
        engine->mQuitRequested = false;
        engine->mStopping = false;
        runScript({{[] { return true; }, [&] { EXPECT_TRUE(pointerAt(30, 30, {"key", "--delay", "60", "F5"})); }},
                   {[&] { return mainWindowKeyDown(from, SDLK_F5); }, [] {}}});
        EXPECT_TRUE(mainWindowKeyDown(from, SDLK_F5)) << c.what;
    }
}

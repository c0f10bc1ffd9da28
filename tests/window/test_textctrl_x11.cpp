// The text field in a real SDL window on the X server, typed into by the server's
// own input (xdotool), with the clipboard shared with a second X client (xclip):
// typing, Shift+arrows, Ctrl+A/C/X/V, text copied in the field read back by
// xclip, and text offered by xclip pasted into the field. Runs the engine's loop;
// each step waits for its effect, with a frame limit so a fault fails instead of
// hanging.
#include "GuiTextCtrl.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"
#include "child_process_support.h"
#include "gui_test_support.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const SDL_Color kGrey{200, 200, 200, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const int kWindowX = 140;
const int kWindowY = 110;
// Frames of the real loop after which a test gives up (about 20 seconds).
const int kGiveUpFrames = 1200;

struct Step
{
    std::string name;
    std::function<void()> action;
    std::function<bool()> done;
};

class TextFieldOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        guitest::prepareEngine("x11");
        engine = std::make_unique<guitest::RecordingEngine>();
        aw = engine->createAppWindow(engine.get(), "text", kWindowX, kWindowY, 400, 260, SDL_WINDOW_SHOWN, kGrey);
        ASSERT_NE(aw, nullptr);
        window = aw->main_window;
        MainAppWindow = aw;
        ASSERT_NE(GuiDefaultFace, nullptr);
    }
    void TearDown() override { MainAppWindow = nullptr; }

    GuiTextCtrl* addField(unsigned flags, int y, int h)
    {
        return window->addChild(new GuiTextCtrl(window, 21, 40, y, 300, h, kWhite, GuiDefaultFace, flags));
    }
    void xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), "xdotool");
        tools.push_back(std::make_unique<guitest::ChildProcess>());
        EXPECT_TRUE(tools.back()->start(args)) << "xdotool missing";
    }
    void clickAt(int x, int y)
    {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(aw->window, &wx, &wy);
        xdotool({"mousemove", std::to_string(wx + x), std::to_string(wy + y), "click", "1"});
    }
    void keys(const std::vector<std::string>& names)
    {
        std::vector<std::string> args{"key", "--delay", "40"};
        args.insert(args.end(), names.begin(), names.end());
        xdotool(args);
    }
    // Starts `xclip -o -selection clipboard` writing into a file; the step that
    // follows waits for it to end while the loop serves the selection request.
    void readClipboard()
    {
        clipReader = std::make_unique<guitest::ChildProcess>();
        EXPECT_TRUE(clipReader->start({"xclip", "-o", "-selection", "clipboard"}, "", tmp.file("clip-out"))) << "xclip missing";
    }
    bool clipboardRead() { return clipReader && clipReader->finished(); }
    std::string clipboardText() const { return testsupport::readWholeFile(tmp.file("clip-out")); }
    static std::string sdlClipboard()
    {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    // Runs the steps in order inside the engine's loop: a step's action runs once,
    // then the loop goes on until its `done` holds. Returns the steps completed.
    size_t runSteps(const std::vector<Step>& steps)
    {
        size_t current = 0;
        bool started = false;
        int settle = 10;
        engine->frameHook = [&](AppWindow*) {
            if (settle > 0) {
                --settle;
            } else if (current < steps.size()) {
                if (!started) {
                    steps[current].action();
                    started = true;
                }
                if (steps[current].done()) {
                    ++current;
                    started = false;
                }
            }
            if (current == steps.size() || engine->frames > kGiveUpFrames)
                engine->shutdown();
        };
        engine->run();
        return current;
    }

    std::unique_ptr<guitest::RecordingEngine> engine;
    AppWindow* aw = nullptr;
    GuiWindow* window = nullptr;
    testsupport::TempDir tmp;
    std::vector<std::unique_ptr<guitest::ChildProcess>> tools;
    std::unique_ptr<guitest::ChildProcess> clipReader;
};

TEST_F(TextFieldOnX11, TypingShiftArrowsAndCtrlKeysWithTheClipboardReadByXclip)
{
    GuiTextCtrl* field = addField(GUI_TEXTCTRL_NONE, 40, 30);
    const std::vector<Step> steps = {
        {"click into the field", [&] { clickAt(100, 55); }, [&] { return field->mFocused; }},
        {"type", [&] { xdotool({"type", "--delay", "40", "hello world"}); },
         [&] { return field->mText == "hello world"; }},
        {"shift+left five times", [&] { keys({"shift+Left", "shift+Left", "shift+Left", "shift+Left", "shift+Left"}); },
         [&] { return field->getSelection() == std::make_pair(11, 6); }},
        {"ctrl+c", [&] { keys({"ctrl+c"}); }, [&] { return sdlClipboard() == "world"; }},
        {"xclip reads the copy", [&] { readClipboard(); }, [&] { return clipboardRead(); }},
        {"ctrl+x", [&] { keys({"ctrl+x"}); }, [&] { return field->mText == "hello "; }},
        {"ctrl+a", [&] { keys({"ctrl+a"}); }, [&] { return field->getSelection() == std::make_pair(0, 6); }},
        {"ctrl+v", [&] { keys({"ctrl+v"}); }, [&] { return field->mText == "world"; }},
    };
    const size_t done = runSteps(steps);
    ASSERT_EQ(done, steps.size()) << "stuck at: " << steps[std::min(done, steps.size() - 1)].name
                                  << "; text \"" << field->mText << "\"";
    EXPECT_EQ(clipboardText(), "world");
    EXPECT_EQ(clipReader->exitStatus(), 0);
    EXPECT_EQ(field->getCursor(), 5);
}

TEST_F(TextFieldOnX11, TextOfferedByXclipIsPastedIntoTheField)
{
    GuiTextCtrl* field = addField(GUI_TEXTCTRL_NONE, 40, 30);
    tmp.write("clip-in", "from\nxclip");
    guitest::ChildProcess owner;
    int offeredAt = -1;
    const std::vector<Step> steps = {
        {"click into the field", [&] { clickAt(100, 55); }, [&] { return field->mFocused; }},
        {"type a prefix", [&] { xdotool({"type", "--delay", "40", ">"}); }, [&] { return field->mText == ">"; }},
        {"xclip owns the clipboard",
         [&] {
             ASSERT_TRUE(owner.start({"xclip", "-quiet", "-selection", "clipboard", "-i"}, tmp.file("clip-in")));
             offeredAt = engine->frames;
         },
         // xclip stays in the foreground (-quiet) as the selection owner until it ends.
         [&] { return engine->frames > offeredAt + 5 && SDL_HasClipboardText() == SDL_TRUE; }},
        {"ctrl+v", [&] { keys({"ctrl+v"}); }, [&] { return field->mText != ">"; }},
    };
    const size_t done = runSteps(steps);
    ASSERT_EQ(done, steps.size()) << "stuck at: " << steps[std::min(done, steps.size() - 1)].name;
    EXPECT_EQ(field->mText, ">from xclip") << "a single-line field joins the pasted lines";
    EXPECT_EQ(field->getCursor(), 11);
}

TEST_F(TextFieldOnX11, MultiLineFieldTakesReturnAndSelectsUpwards)
{
    GuiTextCtrl* field = addField(GUI_TEXTCTRL_MULTILINE, 40, 150);
    const std::vector<Step> steps = {
        {"click into the field", [&] { clickAt(100, 100); }, [&] { return field->mFocused; }},
        {"type a line", [&] { xdotool({"type", "--delay", "40", "first"}); }, [&] { return field->mText == "first"; }},
        {"return", [&] { keys({"Return"}); }, [&] { return field->mText == "first\n"; }},
        {"type the next line", [&] { xdotool({"type", "--delay", "40", "second"}); },
         [&] { return field->mText == "first\nsecond"; }},
        {"shift+up", [&] { keys({"shift+Up"}); }, [&] { return field->getSelection().second >= 0; }},
        {"ctrl+x", [&] { keys({"ctrl+x"}); }, [&] { return field->mText.size() < 12; }},
    };
    const size_t done = runSteps(steps);
    ASSERT_EQ(done, steps.size()) << "stuck at: " << steps[std::min(done, steps.size() - 1)].name << "; text \""
                                  << field->mText << "\"";
    EXPECT_EQ(field->mText, "first") << "the selection ran from the end of \"second\" up into the first line";
    EXPECT_EQ(field->getCursor(), 5);
}

} // namespace

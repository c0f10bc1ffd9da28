// The text field in a real SDL window on the X server, typed into by the server's
// own input (xdotool), with the clipboard shared with a second X client (xclip):
// typing, Shift+arrows, Ctrl+A/C/X/V, text copied in the field read back by
// xclip, and text offered by xclip pasted into the field. Runs the engine's loop;
// each step waits for the effect of the one before, with the fixture's frame
// limit so a fault fails instead of hanging.
#include "GuiFonts.h"
#include "GuiTextCtrl.h"
#include "child_process_support.h"
#include "temp_dir.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const SDL_Color kWhite{255, 255, 255, 255};

// What to do, and the effect that shows it was done.
struct Action
{
    std::string name;
    std::function<void()> act;
    std::function<bool()> done;
};

class TextFieldOnX11 : public guitest::X11WindowTest
{
protected:
    void SetUp() override
    {
        openWindow("text", 400, 260);
        ASSERT_NE(GuiDefaultFace, nullptr);
    }

    GuiTextCtrl* addField(unsigned flags, int y, int h)
    {
        return window->addChild(new GuiTextCtrl(window, 21, 40, y, 300, h, kWhite, GuiDefaultFace, flags));
    }
    void type(const std::string& text) { EXPECT_TRUE(xdotool.run({"type", "--delay", "40", text})); }
    // Starts `xclip -o -selection clipboard` writing into a file; the loop goes
    // on serving the selection request meanwhile.
    void readClipboard()
    {
        clipReader = std::make_unique<guitest::ChildProcess>();
        EXPECT_TRUE(clipReader->start({"xclip", "-o", "-selection", "clipboard"}, "", tmp.file("clip-out")))
            << "xclip missing";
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

    // Runs the actions in order, each once the effect of the one before shows;
    // returns how many took effect.
    size_t runActions(const std::vector<Action>& actions)
    {
        std::vector<Step> steps;
        size_t effects = 0;
        for (size_t i = 0; i <= actions.size(); ++i) {
            std::function<bool()> ready = [] { return true; };
            if (i > 0)
                ready = [&actions, &effects, i] {
                    const bool shown = actions[i - 1].done();
                    if (shown)
                        effects = i;
                    return shown;
                };
            std::function<void()> act = [] {};
            if (i < actions.size())
                act = actions[i].act;
            steps.push_back({ready, act});
        }
        runScript(steps, 1);
        return effects;
    }
    std::string stuckAt(const std::vector<Action>& actions, size_t done) const
    {
        return done < actions.size() ? actions[done].name : "none";
    }

    testsupport::TempDir tmp;
    std::unique_ptr<guitest::ChildProcess> clipReader;
};

TEST_F(TextFieldOnX11, TypingShiftArrowsAndCtrlKeysWithTheClipboardReadByXclip)
{
    GuiTextCtrl* field = addField(GUI_TEXTCTRL_NONE, 40, 30);
    const std::vector<Action> actions = {
        {"click into the field", [&] { clickAt(100, 55); }, [&] { return field->mFocused; }},
        {"type", [&] { type("hello world"); }, [&] { return field->mText == "hello world"; }},
        {"shift+left five times", [&] { keys({"shift+Left", "shift+Left", "shift+Left", "shift+Left", "shift+Left"}); },
         [&] { return field->getSelection() == std::make_pair(11, 6); }},
        {"ctrl+c", [&] { keys({"ctrl+c"}); }, [&] { return sdlClipboard() == "world"; }},
        {"xclip reads the copy", [&] { readClipboard(); }, [&] { return clipboardRead(); }},
        {"ctrl+x", [&] { keys({"ctrl+x"}); }, [&] { return field->mText == "hello "; }},
        {"ctrl+a", [&] { keys({"ctrl+a"}); }, [&] { return field->getSelection() == std::make_pair(0, 6); }},
        {"ctrl+v", [&] { keys({"ctrl+v"}); }, [&] { return field->mText == "world"; }},
    };
    const size_t done = runActions(actions);
    ASSERT_EQ(done, actions.size()) << "stuck at: " << stuckAt(actions, done) << "; text \"" << field->mText << "\"";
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
    const std::vector<Action> actions = {
        {"click into the field", [&] { clickAt(100, 55); }, [&] { return field->mFocused; }},
        {"type a prefix", [&] { type(">"); }, [&] { return field->mText == ">"; }},
        {"xclip owns the clipboard",
         [&] {
             EXPECT_TRUE(owner.start({"xclip", "-quiet", "-selection", "clipboard", "-i"}, tmp.file("clip-in")));
             offeredAt = engine->frames;
         },
         // xclip stays in the foreground (-quiet) as the selection owner until it ends.
         [&] { return engine->frames > offeredAt + 5 && SDL_HasClipboardText() == SDL_TRUE; }},
        {"ctrl+v", [&] { keys({"ctrl+v"}); }, [&] { return field->mText != ">"; }},
    };
    const size_t done = runActions(actions);
    ASSERT_EQ(done, actions.size()) << "stuck at: " << stuckAt(actions, done);
    EXPECT_EQ(field->mText, ">from xclip") << "a single-line field joins the pasted lines";
    EXPECT_EQ(field->getCursor(), 11);
}

TEST_F(TextFieldOnX11, MultiLineFieldTakesReturnAndSelectsUpwards)
{
    GuiTextCtrl* field = addField(GUI_TEXTCTRL_MULTILINE, 40, 150);
    const std::vector<Action> actions = {
        {"click into the field", [&] { clickAt(100, 100); }, [&] { return field->mFocused; }},
        {"type a line", [&] { type("first"); }, [&] { return field->mText == "first"; }},
        {"return", [&] { keys({"Return"}); }, [&] { return field->mText == "first\n"; }},
        {"type the next line", [&] { type("second"); }, [&] { return field->mText == "first\nsecond"; }},
        {"shift+up", [&] { keys({"shift+Up"}); }, [&] { return field->getSelection().second >= 0; }},
        {"ctrl+x", [&] { keys({"ctrl+x"}); }, [&] { return field->mText.size() < 12; }},
    };
    const size_t done = runActions(actions);
    ASSERT_EQ(done, actions.size()) << "stuck at: " << stuckAt(actions, done) << "; text \"" << field->mText << "\"";
    EXPECT_EQ(field->mText, "first") << "the selection ran from the end of \"second\" up into the first line";
    EXPECT_EQ(field->getCursor(), 5);
}

} // namespace

// corvelgui-demo: every control of the toolkit in one window. On the left,
// buttons add, grow, shrink and clear dots in a cairo drawing panel; two toggle
// buttons in a group pick the colour; a check box shows a grid; a click into
// the drawing puts a dot there. On the right a list, a combo box, a tree of a
// few hundred rows, a one-line and a multi-line text field. The menu bar opens
// the file chooser and a message box; labels show what happened.
#include "GuiButton.h"
#include "GuiButtonGroup.h"
#include "GuiCairoPanel.h"
#include "GuiCheckBox.h"
#include "GuiComboBox.h"
#include "GuiDialog.h"
#include "GuiEngine.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"
#include "GuiImageButton.h"
#include "GuiLabel.h"
#include "GuiListCtrl.h"
#include "GuiMessageDialog.h"
#include "GuiMenu.h"
#include "GuiMenuBar.h"
#include "GuiOpenFileDialog.h"
#include "GuiSaveFileDialog.h"
#include "GuiTextCtrl.h"
#include "GuiTicks.h"
#include "GuiTreeListCtrl.h"
#include "GuiWindow.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <vector>

// The font's bytes and their count, linked into the program; main() hands them to the toolkit, so
// no font file has to be found at run time.
extern const unsigned char CorvelguiDemoFont[];
extern const unsigned CorvelguiDemoFont_size;

namespace {

// Each control or menu item gets one of these at creation, and its commands bring it back as
// source_id. They start at 1; labels, which send nothing handled here, use -1.
enum DemoId
{
    ID_ADD = 1,
    ID_GROW,
    ID_SHRINK,
    ID_CLEAR,
    ID_RED,
    ID_BLUE,
    ID_GRID,
    ID_SCATTER,
    ID_DRAWING,
    ID_MENU_BAR,
    ID_LIST,
    ID_COMBO,
    ID_TREE,
    ID_LINE,
    ID_NOTES,
    ID_MENU_OPEN,
    ID_MENU_SAVE,
    ID_MENU_QUIT,
    ID_MENU_ABOUT
};

const SDL_Color kFace{214, 214, 206, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kInk{20, 20, 20, 255};
const int kWindowW = 1140;
const int kWindowH = 470;
// Room for the menu bar above everything else.
const int kTop = 28;
// 12 groups of 25 rows make 312 tree rows, counting the group rows.
const int kTreeGroups = 12;
const int kTreeChildren = 25;

const char* const kNotes =
    "A multi-line field with word wrap. Select with the mouse or with Shift and the arrows, "
    "double-click a word, copy with Ctrl+C and paste with Ctrl+V; the clipboard is the "
    "desktop's, so text moves between this field and other programs.";

// The position is relative to the drawing panel's top left corner, not to the window. The colour
// is fixed when the dot is made, so switching the toggle buttons later leaves existing dots as
// they are.
struct Dot
{
    double x, y, r;
    bool red;
};

// Engine and application in one: onEvent() turns input and commands into changes of the controls
// and of mDots, and onFrame() paints from that state. Nothing is drawn directly from an event.
class DemoEngine : public GuiEngine
{
public:
    // Has to run before the first frame or event, because the other methods use the control
    // pointers set here without checking them for null.
    void build(AppWindow* aw)
    {
        mApp = aw;
        // A window shown by the program has the focus until the system says
        // otherwise (a server without window manager never says so).
        mWindowFocused = true;
        mRenderOnDemand = true;
        GuiWindow* w = aw->main_window;
        TTF_Font* font = GuiDefaultFont;
        buildMenuBar(w, font);
        w->addChild(new GuiLabel(w, -1, 10, kTop + 8, 640, 26, kFace, "Click the buttons, or click into the drawing.",
                                 font, GUI_LABEL_LEFT));

        w->addChild(new GuiButton(w, ID_ADD, 10, kTop + 44, 150, 30, kFace, "Add dot", font, 0));
        auto* grow = w->addChild(
            new GuiButton(w, ID_GROW, 10, kTop + 82, 72, 30, kFace, "Grow", font, GUI_BUTTON_AUTOREPEAT));
        auto* shrink = w->addChild(
            new GuiButton(w, ID_SHRINK, 88, kTop + 82, 72, 30, kFace, "Shrink", font, GUI_BUTTON_AUTOREPEAT));
        grow->setTooltip("Hold to keep growing");
        shrink->setTooltip("Hold to keep shrinking");
        shrink->setRepeatTiming(300, 40);
        w->addChild(new GuiButton(w, ID_CLEAR, 10, kTop + 120, 150, 30, kFace, "Clear", font, 0));

        mRed = w->addChild(new GuiButton(w, ID_RED, 10, kTop + 166, 72, 30, kFace, "Red", font, GUI_BUTTON_TOGGLE));
        mBlue = w->addChild(new GuiButton(w, ID_BLUE, 88, kTop + 166, 72, 30, kFace, "Blue", font, GUI_BUTTON_TOGGLE));
        mColours.add(mRed);
        mColours.add(mBlue);
        // Red is pressed before the callbacks below are attached, so this first press cannot reach
        // setStatus(), whose label does not exist yet.
        mRed->setPressedValue("1");
        // The colour buttons report through callbacks, as the check box does below; onButton() has
        // no case for their ids. Releasing the pressed one without choosing the other reads "No
        // colour, was Red".
        for (GuiButton* b : {mRed, mBlue})
            b->mCallbacks.push_back([this](GuiButton* who, bool on) {
                setStatus(std::string(on ? "Colour " : "No colour, was ") + who->mLabel);
            });

        mGrid = w->addChild(new GuiCheckBox(w, ID_GRID, 10, kTop + 212, 150, 20, kFace, "Show grid", font, 0));
        mGrid->mCallbacks.push_back(
            [this](GuiButton*, bool on) { setStatus(on ? "Grid shown" : "Grid hidden"); });

        auto* scatter =
            w->addChild(new GuiImageButton(w, ID_SCATTER, 10, kTop + 248, 56, 56, kFace, aw->renderer, 0));
        scatter->setTooltip("Scatter ten dots");
        w->addChild(new GuiLabel(w, -1, 72, kTop + 248, 88, 56, kFace, "Scatter", font, GUI_LABEL_LEFT));

        mDrawing = w->addChild(new GuiCairoPanel(w, ID_DRAWING, 176, kTop + 44, 474, 340, kFace, aw->renderer));

        buildListsAndText(w, font);

        mStatus = w->addChild(new GuiLabel(w, -1, 10, kTop + 396, 640, 30, kFace, "", font, GUI_LABEL_LEFT));
        // SDL may return null here, shown as "?". The string is ours to free, which is done after
        // its text has been copied into the label's string; SDL_free accepts null.
        char* base = SDL_GetBasePath();
        const std::string where = std::string("Running from ") + (base ? base : "?");
        SDL_free(base);
        w->addChild(new GuiLabel(w, -1, 670, kTop + 396, 460, 30, kFace, where, font, GUI_LABEL_ELIDE_PATH));
        // Works only now that mStatus exists; the label then reads "0 dots  |  Ready".
        setStatus("Ready");
    }

    // Like the viewer, the demo draws only when something asked for a frame;
    // timers (auto-repeat, tooltip, caret) run on every pass and ask for one.
    void onFrame(AppWindow* aw) override
    {
        aw->main_window->update(GuiGetTicks());
        if (!frameNeeded())
            return;
        // Dialogs come through here as well, but the drawing and the list belong to the main
        // window. Both calls stand before render(), so fresh dots and a changed status text appear
        // in this same frame.
        if (aw == mApp) {
            drawDots();
            reportListSelection();
        }
        aw->main_window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
    }

    // Commands are dealt with first and end here; raw events go on through the focus, quit and
    // drawing checks and then to the controls of the window they belong to.
    void onEvent(AppWindow* aw, GuiEvent& ev) override
    {
        // Whatever an event or a command changes shows in the next frame.
        requestFrame();
        if (ev.type == GE_Command) {
            // Tested before the modal routing, so that the end of a dialog always gets to
            // dialogClosed(), where its result is read and its window given up.
            if (ev.cmd.cmd_id == modal_closed) {
                dialogClosed(ev);
                return;
            }
            if (GuiRouteModalCommand(*this, aw, ev))
                return;
            // While a dialog is open the main window's commands wait.
            if (mModalWindow == nullptr)
                onCommand(ev.cmd);
            return;
        }
        // Text fields show their caret only while one of our windows has the focus.
        if (ev.raw)
            noteWindowFocus(*ev.raw);
        // With a window open the engine hands SDL_QUIT (Ctrl+C, SIGTERM) on to us.
        if (ev.raw && ev.raw->type == SDL_QUIT) {
            shutdown();
            return;
        }
        // The drawing panel leaves its input to its owner: a press puts a dot there.
        if (aw == mApp && ev.raw && ev.raw->type == SDL_MOUSEBUTTONDOWN &&
            insideDrawing(ev.raw->button.x, ev.raw->button.y)) {
            // Window coordinates become panel coordinates: with the panel at 176, 72 a press at
            // 200, 100 puts the dot at 24, 28. Any mouse button counts, and the event still goes
            // on to the window's controls below.
            addDot(ev.raw->button.x - mDrawing->mX, ev.raw->button.y - mDrawing->mY);
            setStatus("Dot placed by a click");
        }
        if (ev.raw && aw && aw->main_window)
            aw->main_window->handleEvent(ev);
    }

private:
    void buildMenuBar(GuiWindow* w, TTF_Font* font)
    {
        auto* bar = w->addChild(new GuiMenuBar(w, ID_MENU_BAR, kFace, "", font));
        auto* file = new GuiMenu(nullptr, -1, 0, 0, 180, 0, kWhite, font);
        file->addItem(ID_MENU_OPEN, "&Open...");
        file->addItem(ID_MENU_SAVE, "&Save as...");
        file->addItem(ID_MENU_QUIT, "&Quit");
        bar->addTopMenu("&File", file);
        auto* help = new GuiMenu(nullptr, -1, 0, 0, 180, 0, kWhite, font);
        help->addItem(ID_MENU_ABOUT, "&About");
        bar->addTopMenu("&Help", help);
    }

    // Called from build() before the status label is created, so nothing in here may lead to
    // setStatus().
    void buildListsAndText(GuiWindow* w, TTF_Font* font)
    {
        const int x = 670;
        w->addChild(new GuiLabel(w, -1, x, kTop + 8, 200, 26, kFace, "List and combo box", font, GUI_LABEL_LEFT));
        mList = w->addChild(new GuiListCtrl(w, ID_LIST, x, kTop + 44, 200, 150, kWhite, font));
        const char* const fruit[] = {"Apple", "Apricot", "Banana", "Blackberry", "Cherry", "Currant", "Damson",
                                     "Elderberry", "Fig", "Gooseberry", "Grape", "Greengage", "Kiwi", "Lemon",
                                     "Lime", "Mango", "Medlar", "Mulberry", "Nectarine", "Orange", "Peach",
                                     "Pear", "Plum", "Quince", "Raspberry", "Redcurrant", "Rowan", "Sloe",
                                     "Strawberry", "Whitecurrant"};
        // One counter serves both controls: the 30 fruits get ids 0 to 29 and the seven colours 30
        // to 36.
        int id = 0;
        for (const char* name : fruit)
            mList->addItem(id++, name);
        mCombo = w->addChild(new GuiComboBox(w, ID_COMBO, x, kTop + 204, 200, 26, kWhite, kInk, font, 150));
        for (const char* colour : {"Red", "Orange", "Yellow", "Green", "Blue", "Indigo", "Violet"})
            mCombo->addItem(id++, colour);
        // This counts positions, not ids: 0 is Red, whose id is 30.
        mCombo->setSelectedIndex(0, false);

        mTree = w->addChild(new GuiTreeListCtrl(w, ID_TREE, x + 210, kTop + 8, 250, 222, kWhite, font));
        mTree->addColumn("Node", 150);
        mTree->addColumn("Value", 80);
        for (int g = 0; g < kTreeGroups; ++g) {
            // The result is passed on as the parent of the group's rows, while -1 puts the group
            // itself at the top level. Group ids are 1 to 12 and row ids 1000 times the group plus
            // the row, so group 3 has 3000 to 3024. They stay distinct while a group has at most
            // 1000 rows and there are fewer than 1000 groups.
            const int group = mTree->addItem(-1, g + 1, {"Group " + std::to_string(g + 1), ""});
            for (int c = 0; c < kTreeChildren; ++c)
                mTree->addItem(group, 1000 * (g + 1) + c,
                               {"Row " + std::to_string(c + 1), std::to_string((g + 1) * (c + 1))});
        }
        // Opens Group 1, the first item added. The 0 is its index; the ids start at 1.
        mTree->setExpanded(0, true, false);

        w->addChild(new GuiLabel(w, -1, x, kTop + 240, 460, 26, kFace, "Text fields", font, GUI_LABEL_LEFT));
        mLine = w->addChild(
            new GuiTextCtrl(w, ID_LINE, x, kTop + 270, 460, 26, kWhite, GuiDefaultFace, GUI_TEXTCTRL_NONE));
        mLine->setText("One line: type here");
        mNotes = w->addChild(new GuiTextCtrl(w, ID_NOTES, x, kTop + 304, 460, 84, kWhite, GuiDefaultFace,
                                             GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP));
        mNotes->setText(kNotes);
    }

    // Buttons and menu items share one command kind each and are told apart by source_id. The
    // combo box and the tree are the only ones of their kind in the window, so their source is not
    // looked at.
    void onCommand(const GuiCommandPayload& cmd)
    {
        switch (cmd.cmd_id) {
        case button:
            onButton(cmd.source_id);
            break;
        case menu:
            onMenu(cmd.source_id);
            break;
        case combobox_changed:
            setStatus("Colour chosen: " + mCombo->getSelectedLabel());
            break;
        case treelist_selected:
            // The selection can be empty, hence the check; cells[0] is the text in the "Node"
            // column.
            if (const GuiTreeListCtrl::Item* item = mTree->getSelectedItem())
                setStatus("Tree row: " + item->cells[0]);
            break;
        case treelist_expanded:
            setStatus("Tree node opened or closed");
            break;
        default:
            break;
        }
    }

    // The list sends no command: its owner reads the selection.
    void reportListSelection()
    {
        // Runs with every drawn frame of the main window, so it compares with the row last
        // reported; otherwise each frame would print the same line again. When the selection goes
        // away, mListShown follows but the status text stays.
        const int selected = mList->getSelectedIndex();
        if (selected == mListShown)
            return;
        mListShown = selected;
        if (const GuiListCtrl::Item* item = mList->getSelectedItem())
            setStatus("List row: " + item->text);
    }

    void onMenu(int id)
    {
        const int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        const char* home = std::getenv("HOME");
        // An unset or empty HOME makes the file dialogs start at the root directory.
        const std::string start = home && *home ? home : "/";
        AppWindow* dialog = nullptr;
        switch (id) {
        case ID_MENU_OPEN:
            dialog = createAppDialogAs<GuiOpenFileDialog>(this, "Open a file", x, y, 560, 460, start,
                                                          std::vector<std::string>{});
            break;
        case ID_MENU_SAVE:
            dialog = createAppDialogAs<GuiSaveFileDialog>(this, "Save as", x, y, 560, 460, start,
                                                          std::vector<std::string>{".txt"});
            break;
        case ID_MENU_QUIT:
            shutdown();
            break;
        case ID_MENU_ABOUT:
            dialog = createAppDialogAs<GuiMessageDialog>(
                this, "About", x, y, 420, 160, std::string("corvelgui demo\nEvery control of the toolkit in one window."));
            break;
        default:
            break;
        }
        // Still null after Quit or an unknown id, which open nothing.
        if (dialog)
            openModal(dialog->main_window);
    }

    // The kind of dialog is found from its type: a file dialog reports its path or that none was
    // chosen, anything else counts as the message box. The result has to be read before
    // requestDestroy(), since files points into the dialog being given up.
    void dialogClosed(GuiEvent& ev)
    {
        if (auto* files = dynamic_cast<GuiFileDialog*>(ev.cmd.source))
            setStatus(files->wasAccepted() ? "Chosen: " + files->getSelectedPath() : "No file chosen");
        else
            setStatus("Message closed");
        requestDestroy(ev.window_id);
    }

    // Takes window coordinates. The left and top edges belong to the panel, the right and bottom
    // ones do not: x from 176 to 649 and y from 72 to 411 are inside.
    bool insideDrawing(int x, int y) const
    {
        return x >= mDrawing->mX && x < mDrawing->mX + mDrawing->mW && y >= mDrawing->mY &&
               y < mDrawing->mY + mDrawing->mH;
    }

    void onButton(int id)
    {
        switch (id) {
        case ID_ADD:
            // The remainders keep the centre inside the panel, 0 to 473 across and 0 to 339 down;
            // the dot's edge may still reach over the border.
            addDot(mRandom() % mDrawing->mW, mRandom() % mDrawing->mH);
            setStatus("Dot added");
            break;
        case ID_GROW:
        case ID_SHRINK:
            // Changes every dot by one pixel per command. A new dot has radius 10, so eight steps
            // of Shrink bring it to the lower limit of 2 and 110 steps of Grow to the upper one of
            // 120.
            for (Dot& d : mDots)
                d.r = std::clamp(d.r + (id == ID_GROW ? 1.0 : -1.0), 2.0, 120.0);
            setStatus(id == ID_GROW ? "Growing" : "Shrinking");
            break;
        case ID_CLEAR:
            // Emptied before the status is set, because setStatus() counts the dots: the text then
            // starts with "0 dots".
            mDots.clear();
            setStatus("Cleared");
            break;
        case ID_SCATTER:
            // The status is set once after the loop, so a script sees one line for the ten dots.
            for (int i = 0; i < 10; ++i)
                addDot(mRandom() % mDrawing->mW, mRandom() % mDrawing->mH);
            setStatus("Scattered ten dots");
            break;
        default:
            break;
        }
    }

    // Asks for "not blue" rather than "red", so dots are red too while neither colour button is
    // pressed.
    void addDot(double x, double y) { mDots.push_back(Dot{x, y, 10, mColours.getSelected() != mBlue}); }

    // Shown in the status label and echoed on standard output, so a script
    // driving the demo can follow along.
    void setStatus(const std::string& what)
    {
        // The label gets the count in front, as in "1 dot  |  Dot added"; standard output gets
        // just the message.
        mStatus->setValueText(std::to_string(mDots.size()) + (mDots.size() == 1 ? " dot" : " dots") + "  |  " + what);
        std::printf("%s\n", what.c_str());
        // Output into a pipe is held back in a buffer, so without the flush a waiting script would
        // not see the line in time.
        std::fflush(stdout);
    }

    // Paints the whole panel anew: white over the old picture, then the grid, the dots and the
    // border. Later steps cover earlier ones, so the order matters.
    void drawDots()
    {
        cairo_t* cr = mDrawing->mCairo;
        const int w = mDrawing->mW, h = mDrawing->mH;
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        if (mGrid->mPressed) {
            cairo_set_source_rgb(cr, 0.85, 0.87, 0.9);
            cairo_set_line_width(cr, 1);
            for (int x = 20; x < w; x += 20) {
                // The half pixel puts a line one pixel wide on the middle of a pixel column; on a
                // whole number it would blur over two.
                cairo_move_to(cr, x + 0.5, 0);
                cairo_line_to(cr, x + 0.5, h);
            }
            for (int y = 20; y < h; y += 20) {
                cairo_move_to(cr, 0, y + 0.5);
                cairo_line_to(cr, w, y + 0.5);
            }
            // One stroke draws all the grid lines collected in the path.
            cairo_stroke(cr);
        }
        // Newer dots lie on top of older ones, which shine through a little at an opacity of 0.8.
        for (const Dot& d : mDots) {
            if (d.red)
                cairo_set_source_rgba(cr, 0.85, 0.15, 0.12, 0.8);
            else
                cairo_set_source_rgba(cr, 0.12, 0.35, 0.85, 0.8);
            cairo_arc(cr, d.x, d.y, d.r, 0, 6.283185307179586);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 1);
        // Drawn last so that dots reaching over the edge do not hide the border; the half pixel
        // inset keeps the line wholly inside the panel.
        cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
        cairo_stroke(cr);
    }

    // The main window, compared with the window passed to onFrame() and onEvent() to tell it from
    // dialogs.
    AppWindow* mApp = nullptr;
    GuiButtonGroup mColours;
    GuiButton* mRed = nullptr;
    GuiButton* mBlue = nullptr;
    GuiCheckBox* mGrid = nullptr;
    GuiCairoPanel* mDrawing = nullptr;
    GuiLabel* mStatus = nullptr;
    GuiListCtrl* mList = nullptr;
    GuiComboBox* mCombo = nullptr;
    GuiTreeListCtrl* mTree = nullptr;
    GuiTextCtrl* mLine = nullptr;
    GuiTextCtrl* mNotes = nullptr;
    // Index of the list row last reported, kept by reportListSelection().
    int mListShown = -1;
    std::vector<Dot> mDots;
    // The fixed seed makes the random dots fall in the same places on every run, given the same
    // clicks.
    std::mt19937 mRandom{20260};
};

} // namespace

int main(int, char**)
{
    // The user's locale for the C library, as the viewer adopts it.
    std::setlocale(LC_ALL, "");
    try {
        GuiSetDefaultFontMemory(CorvelguiDemoFont, CorvelguiDemoFont_size);
        // Lives inside the try block, so after an exception the engine is already destroyed when a
        // handler prints its message.
        DemoEngine engine;
        AppWindow* aw = engine.createAppWindow(&engine, "corvelgui demo", SDL_WINDOWPOS_CENTERED,
                                               SDL_WINDOWPOS_CENTERED, kWindowW, kWindowH, SDL_WINDOW_SHOWN, kFace);
        if (!aw) {
            std::fprintf(stderr, "corvelgui-demo: cannot open the window\n");
            return 1;
        }
        MainAppWindow = aw;
        // The controls must exist before run() starts to deliver frames and events to them.
        engine.build(aw);
        engine.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "corvelgui-demo: %s\n", e.what());
        return 1;
    } catch (const GuiEngine::Error& e) {
        std::fprintf(stderr, "corvelgui-demo: the font library did not start (%u)\n", e.code);
        return 1;
    }
    return 0;
}

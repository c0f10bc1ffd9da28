// The tree list in a real SDL window on the X server, driven by the server's own
// input (xdotool) through the engine's real loop: a click on a twisty expands
// the node and sends `treelist_expanded`, a click on a row selects it, sends
// `treelist_selected` and the next drawn frame shows it highlighted, the wheel
// scrolls by rows and the thumb follows a drag.
#include "GuiFonts.h"
#include "GuiTreeListCtrl.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const SDL_Color kWhite{255, 255, 255, 255};
const int kTreeId = 40;
const int kTreeX = 20;
const int kTreeY = 20;

// Builds a two-column tree with two root nodes and hands the tests its item indexes and row
// height, so that clicks are aimed from the tree's own measurements.
class TreeListOnX11 : public guitest::X11WindowTest
{
protected:
    void SetUp() override
    {
        openWindow("tree list", 360, 260);
        // A fatal failure here ends the set-up and keeps the test body from running with a null
        // tree.
        ASSERT_NE(GuiDefaultFont, nullptr);
        tree = window->addChild(
            new GuiTreeListCtrl(nullptr, kTreeId, kTreeX, kTreeY, 300, 200, kWhite, GuiDefaultFont));
        tree->addColumn("Parameter", 150);
        tree->addColumn("Value", 120);
        // addItem takes the parent's index (-1 for a root) and the item's id, and returns the new
        // index, which then serves as parent for the children.
        info = tree->addItem(-1, 1, {"Track info"});
        tree->addItem(info, 10, {"Name", "Morning ride"});
        number = tree->addItem(info, 11, {"Number", "3"});
        const int analyses = tree->addItem(-1, 2, {"Track analyses"});
        // Thirty children, ids 20 to 49, make the content taller than the 200 pixel control, which
        // the wheel and thumb tests need.
        for (int i = 0; i < 30; ++i)
            tree->addItem(analyses, 20 + i, {"Figure " + std::to_string(i), std::to_string(i * 7)});
        rowH = tree->mRowHeight;
    }
    // Window y of the middle of a shown row while the tree is not scrolled.
    int rowMiddle(int row) const { return kTreeY + rowH + row * rowH + rowH / 2; }

    GuiTreeListCtrl* tree = nullptr;
    // Indexes in order of adding, not ids: "Track info" is index 0 with id 1, "Number" is index 2
    // with id 11.
    int info = -1;
    int number = -1;
    int rowH = 0;
};

TEST_F(TreeListOnX11, ClickOnATwistyExpandsTheNode)
{
    tree->setExpanded(info, false, false);
    ASSERT_EQ(tree->getItemIndexAtRow(1), 3) << "the second root follows the collapsed first";
    int doneAt = -1;
    runUntil([&](int frame) {
        if (frame == 10) {
            EXPECT_TRUE(pointerAt(kTreeX + 4 + 4, rowMiddle(0), {"click", "1"}));
        }
        if (doneAt < 0 && tree->isExpanded(info))
            doneAt = frame;
        // Twenty more frames run after the node opens, so that a second command or a stray
        // selection would still be caught below.
        return doneAt < 0 || frame < doneAt + 20;
    });
    ASSERT_TRUE(tree->isExpanded(info)) << "frames run: " << engine->frames;
    EXPECT_EQ(tree->getItemIndexAtRow(1), 1) << "the children show under their parent";
    EXPECT_EQ(tree->getItemIndexAtRow(2), number);
    const std::vector<GuiCommandPayload> expanded = engine->commandsOf(treelist_expanded);
    ASSERT_EQ(expanded.size(), 1u);
    EXPECT_EQ(expanded[0].source_id, kTreeId);
    // The command carries the item's id, while isExpanded and getItemIndexAtRow work with indexes.
    EXPECT_EQ(expanded[0].param, gui_param{1});
    EXPECT_EQ(expanded[0].source, tree);
    EXPECT_TRUE(engine->commandsOf(treelist_selected).empty()) << "the twisty does not select";
    EXPECT_EQ(tree->mSelected, -1);
}

TEST_F(TreeListOnX11, ClickOnARowSelectsItAndTheFrameShowsIt)
{
    // The test draws the window itself, because the pixel has to be read between rendering and
    // presenting; after SDL_RenderPresent the back buffer's content is no longer defined.
    engine->drawWindows = false;
    SDL_Color band{0, 0, 0, 0};
    int doneAt = -1;
    runUntil([&](int frame) {
        window->update(SDL_GetTicks());
        window->render(aw->renderer);
        // x is 280 into the tree, past the two columns (150 + 120 = 270), so no cell text covers
        // the row's background.
        band = guitest::readPixel(aw->renderer, kTreeX + 280, rowMiddle(2));
        SDL_RenderPresent(aw->renderer);
        if (frame == 10) {
            EXPECT_TRUE(pointerAt(kTreeX + 200, rowMiddle(2), {"click", "1"}));
        }
        if (doneAt < 0 && !engine->commandsOf(treelist_selected).empty())
            doneAt = frame;
        // The pixel was read before this check in the same pass; five further frames let the
        // selection reach the drawing.
        return doneAt < 0 || frame < doneAt + 5;
    });
    const std::vector<GuiCommandPayload> selected = engine->commandsOf(treelist_selected);
    ASSERT_EQ(selected.size(), 1u) << "frames run: " << engine->frames;
    EXPECT_EQ(selected[0].source_id, kTreeId);
    EXPECT_EQ(selected[0].param, gui_param{11});
    EXPECT_EQ(selected[0].source, tree);
    EXPECT_EQ(tree->mSelected, number);
    EXPECT_EQ(tree->getSelectedId(), 11);
    EXPECT_EQ(band.r, 0);
    EXPECT_EQ(band.g, 120);
    EXPECT_EQ(band.b, 215);
    if (window->mCacheUsable) {
        EXPECT_NE(tree->mCacheTexture, nullptr) << "an accelerated renderer caches the tree";
    }
}

TEST_F(TreeListOnX11, WheelScrollsByRows)
{
    runUntil([&](int frame) {
        if (frame == 10) {
            // X button 5 is a wheel notch down; the pointer has to be over the tree for the
            // notches to reach it.
            EXPECT_TRUE(pointerAt(kTreeX + 100, rowMiddle(3), {"click", "--repeat", "3", "--delay", "60", "5"}));
        }
        return tree->mScrollY < 3 * rowH;
    });
    EXPECT_EQ(tree->mScrollY, 3 * rowH) << "three notches down";
    EXPECT_TRUE(engine->commands().empty());
}

TEST_F(TreeListOnX11, DraggingTheThumbScrollsAndReleaseEndsTheDrag)
{
    ASSERT_TRUE(tree->mVScroll.visible);
    const SDL_Rect thumb = tree->mVScroll.thumb;
    const int x = thumb.x + thumb.w / 2;
    const int y = thumb.y + thumb.h / 2;
    // Each state waits for the effect of the last input, so the release is sent only once the tree
    // reports the drag.
    enum { Waiting, Pressed, Moved, Done } state = Waiting;
    runUntil([&](int frame) {
        switch (state) {
        case Waiting:
            if (frame == 10) {
                EXPECT_TRUE(pointerAt(x, y, {"mousedown", "1"}));
            }
            if (tree->mVScroll.dragging)
                state = Pressed;
            break;
        case Pressed:
            // Far past the end of the track: the offset stops at its maximum.
            EXPECT_TRUE(pointerAt(x, y + 400, {"mouseup", "1"}));
            state = Moved;
            break;
        case Moved:
            if (!tree->mVScroll.dragging)
                state = Done;
            break;
        case Done:
            return false;
        }
        return true;
    });
    ASSERT_EQ(state, Done) << "frames run: " << engine->frames;
    const int contentH = static_cast<int>(tree->mVisibleOrder.size()) * rowH;
    // The header takes one row of the height: 34 rows of 20 pixels would give 680 - (200 - 20) =
    // 500.
    EXPECT_EQ(tree->mScrollY, contentH - (200 - rowH));
    EXPECT_EQ(tree->mVScroll.thumb.y + tree->mVScroll.thumb.h, tree->mVScroll.track.y + tree->mVScroll.track.h);
    EXPECT_EQ(tree->mSelected, -1);
}

} // namespace

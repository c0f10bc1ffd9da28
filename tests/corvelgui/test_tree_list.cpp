// The tree list's model through a real toolkit window (SDL's dummy video
// driver): adding items, expansion and collapse with their commands, the
// selection and its command, item paths and value texts, and clear.
#include "tree_list_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using TreeListTest = TreeListFixture;

// ---- Construction and columns ----------------------------------------------------

TEST(TreeListAlone, StartsEmptyWithDefaults)
{
    // No window and no font are passed, so the checks see only what construction itself sets up.
    // The 20 pixel row height that stays in force here is the one the scrolling sums in these
    // tests count with.
    GuiTreeListCtrl tree(nullptr, 3, 0, 0, 100, 80, SDL_Color{1, 2, 3, 255}, nullptr);
    EXPECT_TRUE(tree.mColumns.empty());
    EXPECT_TRUE(tree.mItems.empty());
    EXPECT_EQ(tree.mSelected, -1);
    EXPECT_EQ(tree.mRowHeight, 20);
    EXPECT_EQ(tree.updateMetrics(), 0) << "without a font nothing changes";
    EXPECT_EQ(tree.mRowHeight, 20);
    EXPECT_EQ(tree.mBgColor.b, 3);
    EXPECT_FALSE(tree.mVScroll.visible);
    EXPECT_FALSE(tree.mHScroll.visible);
    EXPECT_EQ(tree.mVScroll.minThumb, 16);
    EXPECT_TRUE(tree.wantsMouseWheel());
    EXPECT_TRUE(tree.wantsRenderCache());
    EXPECT_STREQ(tree.className(), "GuiTreeListCtrl");
    EXPECT_EQ(tree.getSelectedItem(), nullptr);
    EXPECT_EQ(tree.getSelectedId(), -1);
    // Starting from a non-empty string proves that getValueText overwrites its output; an
    // untouched empty string would pass as well. The call succeeds without a selection because the
    // empty text stands for that state, just as setValueText("") clears it.
    std::string value = "stale";
    EXPECT_TRUE(tree.getValueText(value));
    EXPECT_EQ(value, "");
}

// A row is the font's line skip plus 4 pixels. Forcing mRowHeight to 5 first shows that
// updateMetrics measures the font again and returns the fresh height, where a tree without a font
// returns 0.
TEST(TreeListAlone, RowHeightComesFromTheFontLineSkip)
{
    guitest::ScopedFont font(14);
    ASSERT_NE(font.get(), nullptr);
    GuiTreeListCtrl tree(nullptr, 3, 0, 0, 100, 80, SDL_Color{255, 255, 255, 255}, font.get());
    EXPECT_EQ(tree.mRowHeight, TTF_FontLineSkip(font.get()) + 4);
    tree.mRowHeight = 5;
    EXPECT_EQ(tree.updateMetrics(), TTF_FontLineSkip(font.get()) + 4);
}

// The widths make a misdirected write visible: 120 + 80 is 200, and narrowing column 1 to 30
// leaves 150. If index 2 or -1 were clamped to a real column, its 500 would show up in the total.
TEST(TreeListAlone, ColumnsAreAddedInOrderAndOutOfRangeIsIgnored)
{
    GuiTreeListCtrl tree(nullptr, 3, 0, 0, 100, 80, SDL_Color{255, 255, 255, 255}, nullptr);
    EXPECT_EQ(tree.totalColumnsWidth(), 0);
    EXPECT_EQ(tree.addColumn("Parameter", 120), 0);
    EXPECT_EQ(tree.addColumn("Value", 80), 1);
    EXPECT_EQ(tree.totalColumnsWidth(), 200);
    ASSERT_NE(tree.getColumn(1), nullptr);
    EXPECT_EQ(tree.getColumn(1)->title, "Value");
    EXPECT_EQ(tree.getColumn(2), nullptr);
    EXPECT_EQ(tree.getColumn(-1), nullptr);
    tree.setColumnWidth(1, 30);
    tree.setColumnWidth(2, 500);
    tree.setColumnWidth(-1, 500);
    EXPECT_EQ(tree.totalColumnsWidth(), 150);
}

// ---- Adding items ----------------------------------------------------------------

struct ParentCase
{
    const char* what;
    int parent; // relative: -100 + n means "item count + n"
    // Tells whether the new item is expected to become a root instead of a child of the given
    // parent.
    bool root;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// failures instead of its raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const ParentCase& c, std::ostream* os)
{
    *os << c.what;
}

// TreeListTest already brings in the test base class, so only the parameter interface is added;
// inheriting from TestWithParam as well would bring in that base twice.
class TreeListParents : public TreeListTest, public ::testing::WithParamInterface<ParentCase> {};

// Every case starts with item 0 as a root and item 1 as its child. Parents 0 and 1 are therefore
// valid and give levels 1 and 2, while 2, the item count, is the first index past the end.
TEST_P(TreeListParents, ParentIndexOutOfRangeMakesARoot)
{
    const ParentCase& c = GetParam();
    tree->addItem(-1, 10, {"first"});
    tree->addItem(0, 11, {"child"});
    const int count = static_cast<int>(tree->mItems.size());
    // The table is built before any item exists, so positions relative to the count are coded as
    // large negatives. With two items, -100 becomes 2 and -95 becomes 7, while -1 and -2 are above
    // the -50 limit and pass through unchanged.
    const int parent = c.parent <= -50 ? count + (c.parent + 100) : c.parent;
    const int index = tree->addItem(parent, 12, {"new"});
    EXPECT_EQ(index, count);
    const GuiTreeListCtrl::Item* item = tree->getItem(index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent, c.root ? -1 : parent);
    // The condition also guards the lookup: mItems[parent] is read only when the parent is a valid
    // index.
    EXPECT_EQ(item->level, c.root ? 0 : tree->mItems[parent].level + 1);
    EXPECT_TRUE(item->expanded);
    // The comparison works both ways. A new root must be the last entry of mRoots, and a new child
    // must leave item 0 there.
    EXPECT_EQ(tree->mRoots.back() == index, c.root);
}

INSTANTIATE_TEST_SUITE_P(Table, TreeListParents, ::testing::Values(
    ParentCase{"minus one", -1, true},
    ParentCase{"minus two", -2, true},
    ParentCase{"the item count", -100, true},
    ParentCase{"beyond the count", -95, true},
    ParentCase{"a root", 0, false},
    ParentCase{"a child", 1, false}));

// Indices follow the order of adding (a 0, name 1, b 2, deep 3), but rows follow a depth-first
// walk: 0, 1, 3, 2. Row 2 therefore holds item 3, and code that mixes up rows and indices fails
// here.
TEST_F(TreeListTest, ItemsKeepCellsChildrenAndLevels)
{
    const int a = tree->addItem(-1, 1, {"Track info"});
    const int name = tree->addItem(a, 10, {"Name", "Morning ride"});
    // An item may have no cells at all; its list stays empty and is not padded with a blank cell.
    const int b = tree->addItem(-1, 2, {});
    const int deep = tree->addItem(name, 100, {"x"});
    EXPECT_EQ(tree->mRoots, (std::vector<int>{a, b}));
    EXPECT_EQ(tree->mItems[a].children, (std::vector<int>{name}));
    EXPECT_EQ(tree->mItems[name].children, (std::vector<int>{deep}));
    EXPECT_EQ(tree->mItems[deep].level, 2);
    EXPECT_EQ(tree->mItems[name].cells, (std::vector<std::string>{"Name", "Morning ride"}));
    EXPECT_TRUE(tree->mItems[b].cells.empty());
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, name, deep, b}));
    EXPECT_EQ(tree->getItemIndexAtRow(2), deep);
    EXPECT_EQ(tree->getItemIndexAtRow(4), -1);
    EXPECT_EQ(tree->getItemIndexAtRow(-1), -1);
    EXPECT_EQ(tree->getItem(4), nullptr);
    EXPECT_EQ(tree->getItem(-1), nullptr);
    EXPECT_TRUE(engine->commands().empty()) << "adding sends nothing";
}

// ---- Expansion ---------------------------------------------------------------------

TEST_F(TreeListTest, CollapseAndExpandRebuildTheRowsAndNotifyOnlyOnChange)
{
    // The ids 1, 11, 111 and 2 differ from the indices 0 to 3, which lets the command checks below
    // tell the two apart.
    const int a = tree->addItem(-1, 1, {"a"});
    const int a1 = tree->addItem(a, 11, {"a1"});
    tree->addItem(a1, 111, {"a11"});
    const int b = tree->addItem(-1, 2, {"b"});
    ASSERT_EQ(tree->mVisibleOrder.size(), 4u);

    tree->setExpanded(a1, false, true);
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, a1, b}));
    EXPECT_FALSE(tree->isExpanded(a1));
    tree->setExpanded(a1, false, true); // no change, no command
    tree->setExpanded(a, false, false); // no notification wanted
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, b}));
    tree->setExpanded(a, true, true);
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, a1, b})) << "the inner item stays collapsed";
    // Indices that name no item are ignored even with notification asked for. isExpanded answers
    // false for them, although a newly added item starts out expanded.
    tree->setExpanded(99, true, true);
    tree->setExpanded(-1, false, true);
    EXPECT_FALSE(tree->isExpanded(99));

    // Six calls lead to two commands: the first collapse of a1 and the expansion of a. The
    // parameter carries the item's id, 11 and 1, where the indices would be 1 and 0.
    const std::vector<GuiCommandPayload> cmds = engine->commands();
    ASSERT_EQ(cmds.size(), 2u);
    for (const GuiCommandPayload& c : cmds) {
        EXPECT_EQ(c.cmd_id, treelist_expanded);
        EXPECT_EQ(c.source_id, kTreeId);
        EXPECT_EQ(c.source, tree);
    }
    EXPECT_EQ(cmds[0].param, gui_param{11});
    EXPECT_EQ(cmds[1].param, gui_param{1});
}

// The collapsed state is kept even while the item has no children yet, so whatever is added later
// under it starts hidden. Neither child nor grandchild was collapsed itself, so expanding a brings
// back both rows at once; the literal 2 is the grandchild's index.
TEST_F(TreeListTest, ItemsAddedUnderACollapsedParentStayHidden)
{
    const int a = tree->addItem(-1, 1, {"a"});
    tree->setExpanded(a, false, false);
    const int child = tree->addItem(a, 2, {"hidden"});
    tree->addItem(child, 3, {"hidden too"});
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a}));
    tree->setExpanded(a, true, false);
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, child, 2}));
}

// mSelected holds an item index, not a row number, so it stays valid while the item has no row.
TEST_F(TreeListTest, CollapsingAboveTheSelectionKeepsIt)
{
    const int a = tree->addItem(-1, 1, {"a"});
    const int a1 = tree->addItem(a, 11, {"a1"});
    tree->setSelectedIndex(a1, false);
    tree->setExpanded(a, false, false);
    EXPECT_EQ(tree->mSelected, a1);
    EXPECT_EQ(tree->getSelectedId(), 11);
    tree->setExpanded(a, true, false);
    EXPECT_EQ(tree->mSelected, a1);
}

// ---- Selection -----------------------------------------------------------------------

TEST_F(TreeListTest, SelectingNotifiesEveryTimeAndOutOfRangeClearsSilently)
{
    tree->addItem(-1, 5, {"a"});
    const int b = tree->addItem(-1, 6, {"b"});
    tree->setSelectedIndex(b, true);
    tree->setSelectedIndex(b, true);
    tree->setSelectedIndex(0, false);
    EXPECT_EQ(tree->getSelectedId(), 5);
    // With two items, 7 is past the end and clears the selection. Notification is asked for here
    // and for -3, yet neither call may send a command.
    tree->setSelectedIndex(7, true);
    EXPECT_EQ(tree->mSelected, -1);
    tree->setSelectedIndex(-3, true);
    EXPECT_EQ(tree->getSelectedItem(), nullptr);

    const std::vector<GuiCommandPayload> cmds = engine->commandsOf(treelist_selected);
    ASSERT_EQ(cmds.size(), 2u) << "the same row selected twice sends twice";
    EXPECT_EQ(cmds[0].param, gui_param{6});
    EXPECT_EQ(cmds[0].source_id, kTreeId);
    EXPECT_EQ(cmds[0].source, tree);
    // The unfiltered count shows that no command of another kind was sent alongside the two
    // selections.
    EXPECT_EQ(engine->commands().size(), 2u);
}

// Notification is asked for in both calls, but there is no window to send through. The state must
// change all the same, so sending may not be a condition for selecting or collapsing.
TEST(TreeListAlone, WithoutAWindowNothingIsSent)
{
    GuiTreeListCtrl tree(nullptr, 3, 0, 0, 100, 80, SDL_Color{255, 255, 255, 255}, nullptr);
    const int a = tree.addItem(-1, 1, {"a"});
    tree.addItem(a, 2, {"b"});
    tree.setSelectedIndex(1, true);
    tree.setExpanded(a, false, true);
    EXPECT_EQ(tree.mSelected, 1);
    EXPECT_FALSE(tree.isExpanded(a));
}

// One scrolling case: the offset before the selection, the row to select and the offset expected
// afterwards. Since all items are roots, a row number is also an item index.
struct VisibleCase
{
    const char* what;
    int startScroll;
    int selectRow;
    int expectScroll;
};

void PrintTo(const VisibleCase& c, std::ostream* os)
{
    *os << c.what;
}

class TreeListEnsureVisible : public TreeListTest, public ::testing::WithParamInterface<VisibleCase> {};

// 100 rows of 20 pixels in a body of 200 pixels without header.
TEST_P(TreeListEnsureVisible, ScrollsJustEnoughToShowTheSelectedRow)
{
    const VisibleCase& c = GetParam();
    for (int i = 0; i < 100; ++i)
        tree->addItem(-1, i, {"row " + std::to_string(i)});
    // The offset is written directly, so the layout has to run once to bring the thumb into line
    // before the selection is made.
    tree->mScrollY = c.startScroll;
    tree->updateScrollbarsLayout();
    tree->setSelectedIndex(c.selectRow, false);
    EXPECT_EQ(tree->mScrollY, c.expectScroll);
    // The content is 2000 high and the view 200, which leaves 1800 to scroll; the 20 pixel thumb
    // has 180 pixels of travel, starting at y 10. An offset of 820 thus puts the thumb at 10 + 82
    // = 92.
    EXPECT_EQ(tree->mVScroll.thumb.y, 10 + static_cast<int>(std::lround(c.expectScroll / 1800.0 * 180.0)))
        << "the bar follows";
}

// Row n covers the pixels from 20n up to 20n + 20. Moving down aligns the row's bottom with the
// view's: row 10 ends at 220, giving 20, and row 50 ends at 1020, giving 820. Moving up aligns the
// tops, so row 3 gives 60.
INSTANTIATE_TEST_SUITE_P(Table, TreeListEnsureVisible, ::testing::Values(
    VisibleCase{"already visible at the top", 0, 0, 0},
    VisibleCase{"already visible at the bottom", 0, 9, 0},
    VisibleCase{"one below the view", 0, 10, 20},
    VisibleCase{"far below", 0, 50, 820},
    VisibleCase{"above the view", 820, 3, 60},
    VisibleCase{"the last row", 0, 99, 1800}));

TEST_F(TreeListTest, SelectionHiddenUnderACollapsedItemDoesNotScroll)
{
    const int a = tree->addItem(-1, 1, {"a"});
    for (int i = 0; i < 50; ++i)
        tree->addItem(a, 100 + i, {"child"});
    tree->setExpanded(a, false, false);
    // Item 40 has no row while its parent is collapsed, so there is nothing to scroll to, though
    // it does become the selection.
    tree->setSelectedIndex(40, false);
    EXPECT_EQ(tree->mScrollY, 0);
    tree->setExpanded(a, true, false);
    tree->ensureSelectionVisible();
    // Once a is expanded, item 40 lies in row 40, because a itself takes row 0. Its bottom edge is
    // at 41 * 20 = 820, and less the view of 200 that makes 620.
    EXPECT_EQ(tree->mScrollY, 41 * 20 - 200);
    tree->scrollToTop();
    EXPECT_EQ(tree->mScrollY, 0);
}

// ---- Paths and value texts ----------------------------------------------------------

TEST_F(TreeListTest, PathsJoinFirstCellsAndEscapeSlashesAndBackslashes)
{
    // A slash separates levels, so a slash inside a cell gets a backslash before it, and a
    // backslash is doubled. The C++ literal "a\\/b" is the four characters a\/b. Only the first
    // cell counts, so "value" appears in no path, and an item without cells adds an empty last
    // part.
    const int track = tree->addItem(-1, 1, {"Track"});
    const int slash = tree->addItem(track, 2, {"a/b", "value"});
    const int back = tree->addItem(slash, 3, {"c\\d"});
    const int empty = tree->addItem(track, 4, {});
    EXPECT_EQ(tree->itemPath(track), "Track");
    EXPECT_EQ(tree->itemPath(slash), "Track/a\\/b");
    EXPECT_EQ(tree->itemPath(back), "Track/a\\/b/c\\\\d");
    EXPECT_EQ(tree->itemPath(empty), "Track/");
    EXPECT_EQ(tree->itemPath(-1), "");
    EXPECT_EQ(tree->itemPath(9), "");

    tree->setSelectedIndex(slash, false);
    std::string value;
    EXPECT_TRUE(tree->getValueText(value));
    EXPECT_EQ(value, "Track/a\\/b");
    // Clearing first means that the next check can pass only if setValueText makes the selection
    // itself.
    tree->setSelectedIndex(-1, false);
    EXPECT_TRUE(tree->setValueText("Track/a\\/b"));
    EXPECT_EQ(tree->mSelected, slash) << "the escaped text finds the item again";
    EXPECT_TRUE(tree->setValueText("Track/a\\/b/c\\\\d"));
    EXPECT_EQ(tree->mSelected, back);
}

// Three near misses: "a/c" fails at the second level, "a/b/" asks for a child with an empty name
// under b, and "a\/b" is one root name containing a slash. A failed lookup must leave selection,
// expansion and commands alone.
TEST_F(TreeListTest, SetValueTextOfAnUnknownPathChangesNothing)
{
    const int a = tree->addItem(-1, 1, {"a"});
    tree->addItem(a, 2, {"b"});
    tree->setSelectedIndex(1, false);
    EXPECT_FALSE(tree->setValueText("a/c"));
    EXPECT_FALSE(tree->setValueText("a/b/"));
    EXPECT_FALSE(tree->setValueText("a\\/b"));
    EXPECT_EQ(tree->mSelected, 1);
    EXPECT_TRUE(engine->commands().empty());
}

TEST_F(TreeListTest, SetValueTextOfTheEmptyPathClearsTheSelectionSilently)
{
    tree->addItem(-1, 1, {"a"});
    tree->setSelectedIndex(0, false);
    EXPECT_TRUE(tree->setValueText(""));
    EXPECT_EQ(tree->mSelected, -1);
    EXPECT_TRUE(engine->commands().empty());
}

// Items 1 and 3 share the path "group/same". Item 1 wins, and its id 2 is the only parameter sent,
// since no ancestor needed expanding.
TEST_F(TreeListTest, SetValueTextOnADuplicatePathSelectsTheFirstAdded)
{
    tree->addItem(-1, 1, {"group"});
    tree->addItem(0, 2, {"same"});
    tree->addItem(-1, 3, {"group"});
    tree->addItem(2, 4, {"same"});
    EXPECT_TRUE(tree->setValueText("group/same"));
    EXPECT_EQ(tree->mSelected, 1);
    EXPECT_EQ(engine->commandParams(), (std::vector<gui_param>{2}));
}

TEST_F(TreeListTest, SetValueTextExpandsEachCollapsedAncestorRootFirstThenSelects)
{
    const int a = tree->addItem(-1, 1, {"a"});
    const int b = tree->addItem(a, 2, {"b"});
    const int c = tree->addItem(b, 3, {"c"});
    const int d = tree->addItem(c, 4, {"d"});
    // The collapse of c is hidden inside the collapsed a, while b between them stays expanded.
    // This checks that ancestors are tested one by one, not just the outermost one.
    tree->setExpanded(c, false, false);
    tree->setExpanded(a, false, false);
    ASSERT_EQ(tree->mVisibleOrder, (std::vector<int>{a}));

    EXPECT_TRUE(tree->setValueText("a/b/c/d"));
    // The order matters to receivers: both expansions are announced, outer before inner, before
    // the selection is.
    EXPECT_EQ(engine->commandIds(), (std::vector<int>{treelist_expanded, treelist_expanded, treelist_selected}));
    EXPECT_EQ(engine->commandParams(), (std::vector<gui_param>{1, 3, 4})) << "b was expanded already";
    EXPECT_EQ(tree->mSelected, d);
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, b, c, d}));
}

TEST_F(TreeListTest, AReceiverThatRefillsTheTreeDuringSetValueTextIsSafe)
{
    // Leaves both a and b collapsed, so that reaching c takes two expansions and the receiver can
    // step in between them. Collapsing without notification keeps the setup silent.
    const auto fill = [this] {
        const int a = tree->addItem(-1, 1, {"a"});
        const int b = tree->addItem(a, 2, {"b"});
        tree->addItem(b, 3, {"c"});
        tree->setExpanded(b, false, false);
        tree->setExpanded(a, false, false);
    };
    fill();
    // The application rebuilds its tree when it hears of an expansion.
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        // The hook runs inside setValueText. After the first expansion the indices found for b and
        // c (1 and 2) no longer exist, as the refilled tree has only item 0; using them further
        // would read past the end of mItems.
        if (ev.type == GE_Command && ev.cmd.cmd_id == treelist_expanded) {
            tree->clear();
            tree->addItem(-1, 9, {"other"});
        }
    };
    // The path did exist when the call began, so the result is true even though nothing ends up
    // selected.
    EXPECT_TRUE(tree->setValueText("a/b/c"));
    EXPECT_EQ(tree->mItems.size(), 1u);
    EXPECT_EQ(tree->mSelected, -1) << "the old index is gone; nothing stale is selected";
}

// ---- Clear -----------------------------------------------------------------------------

TEST_F(TreeListTest, ClearKeepsColumnsAndResetsSelectionAndScrolling)
{
    tree->addColumn("Parameter", 300);
    tree->addColumn("Value", 200);
    // Every fourth item is a root and the next three are its children: i - i % 4 gives 36 for i =
    // 39. That makes 10 groups, 40 rows, and an index equal to i.
    for (int i = 0; i < 40; ++i)
        tree->addItem(i % 4 == 0 ? -1 : i - i % 4, i, {"row"});
    // Selecting the last row is what moves mScrollY away from 0. The columns are 500 wide in all,
    // so the 120 set next is within range and survives the layout.
    tree->setSelectedIndex(39, false);
    tree->mScrollX = 120;
    tree->updateScrollbarsLayout();
    ASSERT_GT(tree->mScrollY, 0);
    ASSERT_EQ(tree->mScrollX, 120);

    tree->clear();
    EXPECT_TRUE(tree->mItems.empty());
    EXPECT_TRUE(tree->mRoots.empty());
    EXPECT_TRUE(tree->mVisibleOrder.empty());
    EXPECT_EQ(tree->mSelected, -1);
    EXPECT_EQ(tree->mScrollX, 0);
    EXPECT_EQ(tree->mScrollY, 0);
    EXPECT_EQ(tree->mColumns.size(), 2u);
    EXPECT_FALSE(tree->mVScroll.visible);
    EXPECT_TRUE(tree->mHScroll.visible) << "the columns are still wider than the control";
    EXPECT_EQ(tree->addItem(-1, 1, {"again"}), 0) << "indices start over";
}

} // namespace

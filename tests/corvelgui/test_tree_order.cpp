// The shown rows of a tree (pre-order, children only under expanded items):
// small trees as tables, and random trees against a recursive oracle, both for
// a full rebuild and for the update after each appended item.
#include "GuiTreeOrder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// An item table built as GuiTreeListCtrl builds it: parents before children.
struct Tree
{
    std::vector<GuiTreeItem> items;
    std::vector<int> roots;

    int add(int parent, bool expanded = true)
    {
        GuiTreeItem item;
        item.id = static_cast<int>(items.size());
        item.parent = parent;
        item.expanded = expanded;
        const int index = static_cast<int>(items.size());
        if (parent >= 0) {
            item.level = items[parent].level + 1;
            items[parent].children.push_back(index);
        } else {
            roots.push_back(index);
        }
        items.push_back(item);
        return index;
    }
    std::vector<int> order() const
    {
        std::vector<int> out{42}; // a stale entry the build must clear
        GuiTreeBuildVisibleOrder(items, roots, out);
        return out;
    }
};

// The rows written down the obvious way.
void oracle(const Tree& t, int index, std::vector<int>& out)
{
    out.push_back(index);
    if (t.items[index].expanded)
        for (int c : t.items[index].children)
            oracle(t, c, out);
}

std::vector<int> oracle(const Tree& t)
{
    std::vector<int> out;
    for (int r : t.roots)
        oracle(t, r, out);
    return out;
}

TEST(TreeOrder, EmptyTreeShowsNothing)
{
    Tree t;
    EXPECT_TRUE(t.order().empty());
}

TEST(TreeOrder, ExpandedTreeIsPreOrderAndCollapsedItemsHideTheirSubtree)
{
    // 0           5
    // +-1         +-6
    // | +-2
    // | +-3
    // +-4
    Tree t;
    const int a = t.add(-1);
    const int a1 = t.add(a);
    t.add(a1);
    t.add(a1);
    t.add(a);
    const int b = t.add(-1);
    t.add(b);
    EXPECT_EQ(t.order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    t.items[a1].expanded = false;
    EXPECT_EQ(t.order(), (std::vector<int>{0, 1, 4, 5, 6}));

    t.items[a].expanded = false;
    EXPECT_EQ(t.order(), (std::vector<int>{0, 5, 6}));

    t.items[a].expanded = true;
    t.items[b].expanded = false;
    EXPECT_EQ(t.order(), (std::vector<int>{0, 1, 4, 5})) << "the inner item stays collapsed";
}

TEST(TreeOrder, ChildrenAddedLaterStillFollowTheirParent)
{
    Tree t;
    const int a = t.add(-1);
    const int b = t.add(-1);
    const int c = t.add(a);  // 2, a child added after the second root
    t.add(b);                // 3
    t.add(c);                // 4
    EXPECT_EQ(t.order(), (std::vector<int>{a, c, 4, b, 3}));
}

TEST(TreeOrder, ShownMeansEveryAncestorExpanded)
{
    Tree t;
    const int a = t.add(-1);
    const int b = t.add(a);
    const int c = t.add(b);
    EXPECT_TRUE(GuiTreeItemShown(t.items, a));
    EXPECT_TRUE(GuiTreeItemShown(t.items, c));
    t.items[a].expanded = false;
    EXPECT_TRUE(GuiTreeItemShown(t.items, a)) << "a root is always shown";
    EXPECT_FALSE(GuiTreeItemShown(t.items, b));
    EXPECT_FALSE(GuiTreeItemShown(t.items, c));
    t.items[a].expanded = true;
    t.items[c].expanded = false;
    EXPECT_TRUE(GuiTreeItemShown(t.items, c)) << "its own state does not hide an item";
}

TEST(TreeOrder, DeepChainIsBuiltWithoutRecursion)
{
    Tree t;
    int parent = -1;
    for (int i = 0; i < 200000; ++i)
        parent = t.add(parent);
    const std::vector<int> order = t.order();
    ASSERT_EQ(order.size(), 200000u);
    EXPECT_EQ(order.front(), 0);
    EXPECT_EQ(order.back(), 199999);
}

// Random trees: parents drawn from all items so far (or a root), expansion flags
// at random, some flipped after building.
class RandomTrees : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomTrees, RebuildAndAppendUpdateBothMatchTheOracle)
{
    std::mt19937 rng(GetParam());
    Tree t;
    std::vector<int> incremental;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        const int parent = static_cast<int>(rng() % (t.items.size() + 3)) - 3; // about one in a few is a root
        const bool expanded = rng() % 4 != 0;
        const int index = t.add(parent < 0 ? -1 : parent, expanded);
        GuiTreeUpdateOrderAfterAppend(t.items, t.roots, index, incremental);
        ASSERT_EQ(incremental, oracle(t)) << "after appending item " << index;
    }
    EXPECT_EQ(t.order(), oracle(t));
    for (int flips = 0; flips < 50; ++flips) {
        GuiTreeItem& item = t.items[rng() % t.items.size()];
        item.expanded = !item.expanded;
        EXPECT_EQ(t.order(), oracle(t));
    }
}

TEST_P(RandomTrees, EveryShownItemAppearsOnceAndOnlyShownItemsAppear)
{
    std::mt19937 rng(GetParam() * 7 + 1);
    Tree t;
    for (int i = 0; i < 400; ++i) {
        const int parent = static_cast<int>(rng() % (t.items.size() + 2)) - 2;
        t.add(parent < 0 ? -1 : parent, rng() % 3 != 0);
    }
    const std::vector<int> order = t.order();
    std::vector<int> seen(t.items.size(), 0);
    for (int index : order)
        ++seen[index];
    for (size_t i = 0; i < t.items.size(); ++i)
        EXPECT_EQ(seen[i], GuiTreeItemShown(t.items, static_cast<int>(i)) ? 1 : 0) << "item " << i;
    // Depth first: going down one row never goes more than one level deeper.
    for (size_t r = 1; r < order.size(); ++r)
        EXPECT_LE(t.items[order[r]].level, t.items[order[r - 1]].level + 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomTrees, ::testing::Values(1u, 2u, 3u, 17u, 4242u, 90001u));

} // namespace

#pragma once
// The items of a tree and the rows it shows: every root, and under an expanded
// item its children, depth first (pre-order). Pure functions over the item table,
// so the order is tested without SDL.
#include <string>
#include <vector>

struct GuiTreeItem
{
    int id = 0;                      // the caller's identifier, returned in commands
    std::vector<std::string> cells;  // one text per column, may be fewer
    int parent = -1;                 // item index of the parent, -1 for a root
    std::vector<int> children;       // item indices in the order added
    bool expanded = true;
    int level = 0;                   // 0 for a root
};

// Clears `order` and fills it with the item indices of the shown rows, top to bottom.
void GuiTreeBuildVisibleOrder(const std::vector<GuiTreeItem>& items, const std::vector<int>& roots,
                              std::vector<int>& order);

// True when every ancestor of `index` is expanded.
bool GuiTreeItemShown(const std::vector<GuiTreeItem>& items, int index);

// Brings `order` up to date after `index` was appended as the last root or as
// the last child of its parent: the same result as a rebuild, but without one
// when the new row lands at the end, as it does while a tree is filled top down.
void GuiTreeUpdateOrderAfterAppend(const std::vector<GuiTreeItem>& items, const std::vector<int>& roots, int index,
                                   std::vector<int>& order);

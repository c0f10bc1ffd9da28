#include "GuiTreeOrder.h"

#include <utility>

void GuiTreeBuildVisibleOrder(const std::vector<GuiTreeItem>& items, const std::vector<int>& roots,
                              std::vector<int>& order)
{
    order.clear();
    // An explicit stack of (item, next child) instead of recursion: a chain of
    // a hundred thousand nested items must not exhaust the call stack.
    std::vector<std::pair<int, size_t>> stack;
    for (int root : roots) {
        order.push_back(root);
        if (items[root].expanded)
            stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [parent, next] = stack.back();
            const std::vector<int>& children = items[parent].children;
            if (next == children.size()) {
                stack.pop_back();
                continue;
            }
            const int child = children[next++];
            order.push_back(child);
            if (items[child].expanded && !items[child].children.empty())
                stack.emplace_back(child, 0);
        }
    }
}

bool GuiTreeItemShown(const std::vector<GuiTreeItem>& items, int index)
{
    for (int p = items[index].parent; p >= 0; p = items[p].parent)
        if (!items[p].expanded)
            return false;
    return true;
}

void GuiTreeUpdateOrderAfterAppend(const std::vector<GuiTreeItem>& items, const std::vector<int>& roots, int index,
                                   std::vector<int>& order)
{
    const int parent = items[index].parent;
    if (parent < 0) {
        // A new root follows every row there is.
        order.push_back(index);
        return;
    }
    if (!items[parent].expanded || !GuiTreeItemShown(items, parent))
        return;
    // The new child follows the last shown row of its parent's subtree.
    const std::vector<int>& siblings = items[parent].children;
    int last = parent;
    if (siblings.size() >= 2) {
        last = siblings[siblings.size() - 2];
        while (items[last].expanded && !items[last].children.empty())
            last = items[last].children.back();
    }
    if (!order.empty() && order.back() == last)
        order.push_back(index);
    else
        GuiTreeBuildVisibleOrder(items, roots, order);
}

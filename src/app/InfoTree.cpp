// The information tree: the rows of the selected track and its markers, in
// columns fitted to them.
#include "RovantaEngine.h"

#include "InfoRows.h"
#include "Locale.h"
#include "Track.h"

#include "GuiTextFit.h"
#include "GuiTextMeasure.h"
#include "GuiTreeListCtrl.h"

#include <algorithm>
#include <unordered_map>

namespace {

using Tree = GuiTreeListCtrl;

const char* translate(const char* text)
{
    return _(text);
}

int widthOf(const GuiTextMeasure& measure, const std::string& text)
{
    int width = 0;
    return measure(text, width) ? width : 0;
}

// Room a text needs in a column: the tree draws it kTextInset from the cell's
// left (a first-column text also after its level's indent and the twisty),
// and the same gap keeps it off the next column.
int parameterRoom(int level, int textWidth)
{
    return level * Tree::kIndent + Tree::kTextInset + Tree::kIndent + textWidth + Tree::kTextInset;
}

const int kValueInsets = 2 * Tree::kTextInset;
// Whatever the labels' language, the values keep this much of the width.
const int kLeastValueWidth = 120;

// The parameter column as wide as its widest label (or its title), the value
// column the rest of the tree's width beside its vertical bar, when the rows
// need one; a value too wide for it is cut and ends in "…", and so is a label
// only when even the least value room would not remain. The items' cells are
// the rows' whole texts when this begins.
void fitColumns(Tree& tree)
{
    if (tree.mColumns.size() < 2 || !tree.mFont)
        return;
    const GuiTextMeasure measure = GuiFontMeasure(tree.mFont);
    tree.updateScrollbarsLayout();
    // The tree's own frame, as the widths it was built with leave free.
    const int total = tree.mW - 4 - (tree.mVScroll.visible ? Tree::kScrollBarThickness : 0);
    int widest = widthOf(measure, tree.mColumns[0].title) + kValueInsets;
    for (const Tree::Item& item : tree.mItems)
        if (!item.cells.empty())
            widest = std::max(widest, parameterRoom(item.level, widthOf(measure, item.cells[0])));
    const int parameterWidth = std::min(widest, std::max(0, total - kLeastValueWidth));
    const int valueWidth = std::max(0, total - parameterWidth);
    for (Tree::Item& item : tree.mItems) {
        if (item.cells.size() < 2)
            continue;
        item.cells[0] = GuiElideTextEnd(item.cells[0], parameterWidth - parameterRoom(item.level, 0), measure);
        item.cells[1] = GuiElideTextEnd(item.cells[1], valueWidth - kValueInsets, measure);
    }
    if (tree.mColumns[0].width != parameterWidth)
        tree.setColumnWidth(0, parameterWidth);
    if (tree.mColumns[1].width != valueWidth)
        tree.setColumnWidth(1, valueWidth);
}

} // namespace

void RovantaEngine::updateMarkInfo()
{
    rebuildInfoTree();
}

void RovantaEngine::rebuildInfoTree()
{
    if (!mInfoTree)
        return;
    mInfoTree->clear();
    mInfoRows.clear();
    const Track* track = currentTrack();
    if (!mGpx || !track) {
        mInfoTree->invalidate();
        return;
    }
    mInfoRows = buildInfoRows(*mGpx, *track, mMarkA, mMarkB, translate, &figures());
    std::unordered_map<int, int> indexOfId;
    std::vector<int> roots;
    for (const InfoRow& row : mInfoRows) {
        const auto parent = indexOfId.find(row.parentId);
        const int index =
            mInfoTree->addItem(parent == indexOfId.end() ? -1 : parent->second, row.id, {row.parameter, row.value});
        indexOfId[row.id] = index;
        if (row.parentId == 0)
            roots.push_back(index);
    }
    for (int root : roots)
        mInfoTree->setExpanded(root, true, false);
    fitColumns(*mInfoTree);
    mInfoTree->invalidate();
}

void RovantaEngine::fitInfoColumns()
{
    if (!mInfoTree)
        return;
    // The items were added in the rows' order.
    if (mInfoTree->mItems.size() == mInfoRows.size()) {
        for (size_t i = 0; i < mInfoRows.size(); ++i)
            mInfoTree->mItems[i].cells = {mInfoRows[i].parameter, mInfoRows[i].value};
        fitColumns(*mInfoTree);
    }
    mInfoTree->invalidate();
}

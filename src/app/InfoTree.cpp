// The information tree: the rows of the selected track and its markers.
#include "RovantaEngine.h"

#include "InfoRows.h"
#include "Locale.h"
#include "Track.h"

#include "GuiTreeListCtrl.h"

#include <unordered_map>

namespace {

const char* translate(const char* text)
{
    return _(text);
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
    const Track* track = currentTrack();
    if (!mGpx || !track) {
        mInfoTree->invalidate();
        return;
    }
    const std::vector<InfoRow> rows = buildInfoRows(*mGpx, *track, mMarkA, mMarkB, translate, &figures());
    std::unordered_map<int, int> indexOfId;
    std::vector<int> roots;
    for (const InfoRow& row : rows) {
        const auto parent = indexOfId.find(row.parentId);
        const int index =
            mInfoTree->addItem(parent == indexOfId.end() ? -1 : parent->second, row.id, {row.parameter, row.value});
        indexOfId[row.id] = index;
        if (row.parentId == 0)
            roots.push_back(index);
    }
    for (int root : roots)
        mInfoTree->setExpanded(root, true, false);
    mInfoTree->invalidate();
}

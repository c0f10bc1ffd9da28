/*
 * Turns the nodes and ways a reader delivers into finished ways with their points. The whole map
 * resolves each way on arrival; the area cut holds its ways back until take(), because their
 * outside nodes come with the second pass. Both leave out ways with too few known points.
 */
#include "OsmCollect.h"

#include "OsmWayRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const double kMetresPerDegree = 111320.0;

// The way's points from the node table, in reference order; false when too
// few are known to keep it.
bool resolvePoints(const std::unordered_map<int64_t, OsmPoint>& nodes, const std::vector<int64_t>& refs,
                   OsmWay& way)
{
    way.points.reserve(refs.size());
    for (int64_t ref : refs) {
        const auto it = nodes.find(ref);
        // An unknown node is skipped, which joins its neighbours directly.
        if (it != nodes.end())
            way.points.push_back(it->second);
    }
    if (way.points.size() < kOsmMinimumWayPoints)
        return false;
    way.points.shrink_to_fit();
    return true;
}

} // namespace

void OsmWholeMap::node(int64_t id, const OsmPoint& point)
{
    mNodes[id] = point;
}

void OsmWholeMap::way(const std::vector<int64_t>& refs, const OsmTags& tags)
{
    OsmWay way;
    // The tags are judged first, so a rejected way costs no node lookups.
    if (describeOsmWay(tags, refs, way) && resolvePoints(mNodes, refs, way))
        mWays.push_back(std::move(way));
}

OsmMapData OsmWholeMap::take()
{
    OsmMapData data;
    data.nodeCount = mNodes.size();
    data.ways = std::move(mWays);
    return data;
}

void OsmAreaCut::node(int64_t id, const OsmPoint& point)
{
    if (mSecondPass) {
        // insert_or_assign reports true for a new id alone, so a node repeated in the second pass
        // is counted once.
        if (mWanted.count(id) && mNodes.insert_or_assign(id, point).second)
            ++mFound;
    } else if (mArea.contains(point)) {
        mNodes[id] = point;
    }
}

bool OsmAreaCut::wantsWay(const std::vector<int64_t>& refs)
{
    if (mSecondPass)
        return false;
    // Looks at the nodes stored so far, so a way is picked by nodes that came before it in the
    // file.
    return std::any_of(refs.begin(), refs.end(), [&](int64_t ref) { return mNodes.count(ref) != 0; });
}

void OsmAreaCut::way(const std::vector<int64_t>& refs, const OsmTags& tags)
{
    Pending pending;
    if (!describeOsmWay(tags, refs, pending.way))
        return;
    for (int64_t ref : refs)
        if (!mNodes.count(ref))
            mWanted.insert(ref);
    pending.refs = refs;
    mPending.push_back(std::move(pending));
}

OsmMapData OsmAreaCut::take()
{
    OsmMapData data;
    // Call after the second pass, if one is needed: outside nodes not fetched by then are missing
    // from the lines.
    for (Pending& pending : mPending)
        if (resolvePoints(mNodes, pending.refs, pending.way))
            data.ways.push_back(std::move(pending.way));
    mPending.clear();
    data.nodeCount = mNodes.size();
    data.cut = true;
    data.area = mArea;
    return data;
}

OsmBox osmAreaAround(const OsmBox& track)
{
    // Kept off the poles, where the cosine below would near zero and the longitude margin grow
    // without bound.
    const double middle = std::clamp((track.south + track.north) / 2.0, -89.0, 89.0);
    const double minLat = kOsmAreaMargin / kMetresPerDegree;
    // Degrees of longitude shrink with latitude: 5000 m is about 0.045 degrees north to south, but
    // 0.09 east to west at 60 degrees.
    const double minLon = minLat / std::cos(middle * M_PI / 180.0);
    // A track from 50.0 to 50.2 gives 49.8 to 50.4; one of a single point still gets the minimum
    // margin.
    const double dLat = std::max(track.north - track.south, minLat);
    const double dLon = std::max(track.east - track.west, minLon);
    OsmBox area;
    area.south = std::max(track.south - dLat, -90.0);
    area.north = std::min(track.north + dLat, 90.0);
    area.west = std::max(track.west - dLon, -180.0);
    area.east = std::min(track.east + dLon, 180.0);
    return area;
}

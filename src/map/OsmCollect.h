// What a map reader does with the nodes and ways it finds, whatever the file
// format: keep the whole map, or only the area around a track.
#pragma once

#include "OsmMap.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct OsmMapData
{
    std::vector<OsmWay> ways;
    size_t nodeCount = 0;  // node ids stored while reading
    bool cut = false;      // only the ways reaching `area` were kept
    OsmBox area;
};

// Receives the elements of a map in file order.
class OsmElementSink
{
public:
    virtual ~OsmElementSink() = default;
    virtual void node(int64_t id, const OsmPoint& point) = 0;
    // Whether a way with these references is wanted; only then are its tags
    // looked at and handed to way().
    virtual bool wantsWay(const std::vector<int64_t>& refs) = 0;
    virtual void way(const std::vector<int64_t>& refs, const OsmTags& tags) = 0;
    // False when no way is wanted at all: a reader may skip them.
    virtual bool wantsWays() const { return true; }
    // True when the rest of the file can change nothing: the reader may stop.
    virtual bool done() const { return false; }
};

// Every node stored, every way finished when it ends: a way sees the nodes
// that came before it.
class OsmWholeMap : public OsmElementSink
{
public:
    void node(int64_t id, const OsmPoint& point) override;
    bool wantsWay(const std::vector<int64_t>&) override { return true; }
    void way(const std::vector<int64_t>& refs, const OsmTags& tags) override;
    OsmMapData take();

private:
    std::unordered_map<int64_t, OsmPoint> mNodes;
    std::vector<OsmWay> mWays;
};

// The ways that reach a box, in two passes so that only the nodes inside the
// box and those of the kept ways are ever held: the first pass stores the
// nodes inside and picks the ways with one of them, the second (nodes only)
// fetches the rest of those ways' nodes, wherever they stand in the file, and
// ends as soon as it has them all. (An id given twice, once inside the box,
// keeps its position inside: the first pass looks at no node outside.)
class OsmAreaCut : public OsmElementSink
{
public:
    explicit OsmAreaCut(const OsmBox& area) : mArea(area) {}
    // Only when a kept way has nodes outside the box.
    bool needsSecondPass() const { return !mWanted.empty(); }
    void startSecondPass() { mSecondPass = true; }
    void node(int64_t id, const OsmPoint& point) override;
    bool wantsWay(const std::vector<int64_t>& refs) override;
    void way(const std::vector<int64_t>& refs, const OsmTags& tags) override;
    bool wantsWays() const override { return !mSecondPass; }
    bool done() const override { return mSecondPass && mFound == mWanted.size(); }
    OsmMapData take();

private:
    struct Pending
    {
        OsmWay way;
        std::vector<int64_t> refs;
    };

    OsmBox mArea;
    bool mSecondPass = false;
    size_t mFound = 0;  // wanted nodes met in the second pass
    std::unordered_map<int64_t, OsmPoint> mNodes;
    std::unordered_set<int64_t> mWanted;  // nodes of kept ways outside the box
    std::vector<Pending> mPending;
};

// The box a map is cut to around a track's box: widened on every side by its
// own size, at least kOsmAreaMargin metres, and never past the poles or the
// date line.
OsmBox osmAreaAround(const OsmBox& track);
inline constexpr double kOsmAreaMargin = 5000.0;

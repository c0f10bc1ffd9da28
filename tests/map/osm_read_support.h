// Comparing what map reads kept: per-class counts, way-by-way equality, and
// files made at test time by the command-line tools (osmium, gzip, bzip2).
#pragma once

#include "OsmMapReader.h"

#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// The kept ways per class, tab-separated in class order, as rovanta-info prints them.
inline std::string classCounts(const OsmMapData& map)
{
    int counts[kOsmFeatureCount] = {};
    for (const OsmWay& w : map.ways)
        ++counts[static_cast<int>(w.feature)];
    std::string text;
    for (int c = 1; c < kOsmFeatureCount; ++c)
        text += "\t" + std::to_string(counts[c]);
    return text;
}

// The same ways in the same order; points within `tolerance` degrees (PBF
// stores coordinates in steps of 1e-7).
inline ::testing::AssertionResult sameWays(const std::vector<OsmWay>& a, const std::vector<OsmWay>& b,
                                           double tolerance = 0.0)
{
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " ways against " << b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        const OsmWay& x = a[i];
        const OsmWay& y = b[i];
        if (x.feature != y.feature || x.name != y.name || x.area != y.area || x.boundary != y.boundary ||
            x.bridge != y.bridge || x.tunnel != y.tunnel || x.layer != y.layer || x.points.size() != y.points.size())
            return ::testing::AssertionFailure() << "way " << i << " differs (" << x.name << " / " << y.name << ")";
        for (size_t k = 0; k < x.points.size(); ++k)
            if (std::fabs(x.points[k].latitude - y.points[k].latitude) > tolerance ||
                std::fabs(x.points[k].longitude - y.points[k].longitude) > tolerance)
                return ::testing::AssertionFailure() << "way " << i << " point " << k << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Runs a command through the shell; "" when it succeeded, else its error output.
inline std::string shell(const std::string& command)
{
    ProgramLaunch launch;
    launch.program = "/bin/sh";
    launch.args = {"-c", command};
    const ProgramRun run = runProgram(launch);
    return run.status == 0 ? std::string() : command + ": " + run.err + " (status " + std::to_string(run.status) + ")";
}

struct MapRead
{
    bool ok = false;
    OsmMapData map;
    std::string error;
};

inline MapRead readMap(const std::string& path, const OsmReadOptions& options = {})
{
    MapRead r;
    r.ok = readOsmMapFile(path, r.map, r.error, options);
    return r;
}

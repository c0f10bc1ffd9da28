// Reads of an OSM map file timed one per benchmark iteration, with the heap a
// read takes at its peak and what the kept map holds afterwards. Pulls in the
// heap accounting: include in exactly one source file of the program.
#pragma once

#include "OsmMapReader.h"

#include "bench_heap.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace
{
struct MapReadFigures
{
    size_t ways = 0;
    size_t nodesHeld = 0;
    size_t peakHeap = 0;
    size_t keptHeap = 0;
};

MapReadFigures timeMapReads(benchmark::State& state, const std::string& path, const OsmReadOptions& options = {})
{
    MapReadFigures figures;
    for (auto _ : state)
    {
        const size_t before = heapNow();
        resetHeapPeak();
        OsmMapData map;
        std::string error;
        if (!readOsmMapFile(path, map, error, options))
            state.SkipWithError(error.c_str());
        figures.ways = map.ways.size();
        figures.nodesHeld = map.nodeCount;
        figures.peakHeap = heapPeak() - before;
        figures.keptHeap = heapNow() - before;
        benchmark::DoNotOptimize(map);
    }
    return figures;
}
} // namespace

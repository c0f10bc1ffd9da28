// The whole map download step against the Overpass-like test server on
// 127.0.0.1, for an answer of about 30 MB (two shifted copies of the
// Liechtenstein extract, nodes first): the transfer into the partial file,
// the checks, the map read that doubles as the viewer's load, and the rename
// (BM_DownloadStep); next to it, in the same run and from the same server,
// `curl -s -o FILE` (past any proxy) of the same answer (BM_Curl), the map
// load alone (BM_MapLoad) and the watch over the answer alone
// (BM_AnswerCheck). The goal: BM_DownloadStep within 1.3 x BM_Curl + BM_MapLoad.
#include "AnswerCheck.h"
#include "MapDownload.h"
#include "OsmMapReader.h"

#include "osm_region.h"
#include "overpass_server.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

extern char** environ;

namespace {

const std::string kDestination = "/tmp/rovanta-bench-download.osm";
const std::string kCurlOutput = "/tmp/rovanta-bench-download-curl.osm";

const std::string& answerPath()
{
    static const std::string path = [] {
        const std::string p = "/tmp/rovanta-bench-download-answer.osm";
        testsupport::writeOsmRegion(std::string(ROVANTA_SOURCE_DIR) +
                                        "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm",
                                    p, 2, 0.25, true);
        return p;
    }();
    return path;
}

testsupport::OverpassServer& server()
{
    static testsupport::OverpassServer running(answerPath());
    return running;
}

long long fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long long>(in.tellg());
}

void BM_DownloadStep(benchmark::State& state)
{
    DownloadSettings settings;
    settings.endpoint = server().url("ok");
    size_t ways = 0;
    for (auto _ : state) {
        std::remove(kDestination.c_str());
        OsmMapData map;
        DownloadObserver observer;
        observer.checkMap = [&map](const std::string& path, std::string& error) {
            return readOsmMapFile(path, map, error);
        };
        const MapDownloadResult result = downloadMapFile({47.14, 47.14, 9.52, 9.52}, kDestination, settings, observer);
        if (result.outcome != MapDownloadResult::Outcome::Saved)
            state.SkipWithError(result.reason.c_str());
        ways = map.ways.size();
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(answerPath()));
    state.counters["answer_MB"] = fileSize(answerPath()) / 1e6;
    state.counters["ways"] = static_cast<double>(ways);
}

void BM_Curl(benchmark::State& state)
{
    std::string url = server().url("ok");
    std::string curl = "curl", silent = "-s", noProxy = "--noproxy", all = "*", output = "-o", file = kCurlOutput;
    char* argv[] = {curl.data(),   silent.data(), noProxy.data(), all.data(),
                    output.data(), file.data(),   url.data(),     nullptr};
    for (auto _ : state) {
        pid_t pid = -1;
        int status = 0;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * fileSize(answerPath()));
}

void BM_MapLoad(benchmark::State& state)
{
    for (auto _ : state) {
        OsmMapData map;
        std::string error;
        if (!readOsmMapFile(answerPath(), map, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(state.iterations() * fileSize(answerPath()));
}

// The watch over the answer alone, in chunks of the transfer's size.
void BM_AnswerCheck(benchmark::State& state)
{
    std::ifstream in(answerPath(), std::ios::binary);
    const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t chunk = 256 * 1024;
    for (auto _ : state) {
        AnswerCheck check;
        for (size_t at = 0; at < answer.size(); at += chunk)
            check.feed(answer.data() + at, std::min(chunk, answer.size() - at));
        if (!check.verdict().empty())
            state.SkipWithError(check.verdict().c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(answer.size()));
}

} // namespace

BENCHMARK(BM_DownloadStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Curl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnswerCheck)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

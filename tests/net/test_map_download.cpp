// Downloads against the Overpass-like test server on 127.0.0.1: what is kept,
// what is refused and why, what the server received, and the partial file.
#include "MapDownload.h"
#include "OsmMapReader.h"

#include "overpass_server.h"
#include "temp_dir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <ostream>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::readWholeFile;

namespace {

// Both spans are 0, so the least margin of 0.0005 applies: 47.14 becomes 47.1395 to 47.1405 and
// 9.52 becomes 9.5195 to 9.5205. The text below lists them as south, west, north, east.
const MapArea kOnePosition{47.14, 47.14, 9.52, 9.52};
const std::string kOnePositionBox = "47.1395000,9.5195000,47.1405000,9.5205000";
// Stands in the destination before a download. The failure and cancel tests expect exactly these
// bytes afterwards, so a truncated or half-replaced map would show.
const std::string kPreviousMap = "<osm>the map kept from before</osm>\n";

// The query as the server must see it, written out here on its own.
std::string expectedQuery(const std::string& b)
{
    // The server's copy is compared byte for byte, so a change of a tag, their order or the
    // punctuation in the real query has to be repeated here. The time-out in the text stays 60
    // although the fixture's own total time-out is 20 seconds.
    return "[out:xml][timeout:60];(way[highway](" + b + ");way[railway](" + b + ");way[waterway](" + b +
           ");way[natural~\"^(water|bay|wood)$\"](" + b +
           ");way[landuse~\"^(reservoir|basin|forest|orchard|vineyard|grass|meadow|residential|industrial|"
           "commercial|retail|construction)$\"](" +
           b + ");way[leisure~\"^(park|garden|recreation_ground)$\"](" + b + "););(._;>;);out body;";
}

// Form encoding: every byte but letters, digits and "-._~" as %XX.
std::string formEscaped(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            // The high four bits give the first digit and the low four the second: '[' is 0x5B and
            // becomes "%5B". `c` is unsigned, so bytes from 0x80 up don't give a negative index.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string expectedBody(const std::string& box)
{
    // Only the value is escaped; the "=" that ends the field name must stay plain.
    return "data=" + formEscaped(expectedQuery(box));
}

// Makes the real map reader judge the downloaded file. The parsed data is dropped; what counts is
// the returned bool and the error text, which ends up in the failure reason of the unreadable_map
// case. `started` and `progress` are left for the tests that need them.
DownloadObserver readerCheck()
{
    DownloadObserver observer;
    observer.checkMap = [](const std::string& path, std::string& error) {
        OsmMapData data;
        return readOsmMapFile(path, data, error);
    };
    return observer;
}

// Gives each test its own folder and server, so files and received requests start out empty. A
// test picks the server's behaviour by the scenario name in the address, runs download(), then
// inspects the result, the log text, the destination and its ".part" neighbour.
class MapDownload : public ::testing::Test
{
protected:
    DownloadSettings settingsFor(const std::string& scenario) const
    {
        DownloadSettings settings;
        settings.endpoint = mServer.url(scenario);
        settings.connectTimeoutSeconds = 5;
        settings.totalTimeoutSeconds = 20;
        return settings;
    }
    MapDownloadResult download(const DownloadSettings& settings, const MapArea& points = kOnePosition,
                               const DownloadObserver& observer = readerCheck())
    {
        std::ostringstream captured;
        // Catches what the download writes to std::cerr. The old buffer has to be back before
        // `captured` goes out of scope, or the stream would write into a destroyed object. Each
        // call overwrites mLogged.
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        MapDownloadResult result = downloadMapFile(points, mDestination, settings, observer);
        std::cerr.rdbuf(old);
        mLogged = captured.str();
        return result;
    }
    bool partLeft() const
    {
        // symlink_status looks at the link itself, so a dangling link still counts as left over.
        // The error_code form does not throw on a missing file, and a status that can't be read
        // counts as left over too.
        std::error_code error;
        return fs::symlink_status(mDestination + ".part", error).type() != fs::file_type::not_found;
    }

    testsupport::TempDir mDir;
    testsupport::OverpassServer mServer;
    // Initialised from mDir, which therefore has to be declared before it.
    std::string mDestination = mDir.file("track.osm");
    std::string mLogged;
};

// [kept]

struct BoxCase
{
    const char* name;
    MapArea points;
    std::string box;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class MapDownloadBox : public MapDownload, public ::testing::WithParamInterface<BoxCase>
{
};

// Runs for several boxes and checks both ends: the stored file must equal the server's answer, and
// the one recorded request must carry the padded box, not the track's bare one.
TEST_P(MapDownloadBox, SavesTheAnswerAfterPostingTheQueryOfThePaddedBox)
{
    const MapDownloadResult result = download(settingsFor("ok"), GetParam().points);
    EXPECT_EQ(result.outcome, MapDownloadResult::Outcome::Saved);
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(readWholeFile(mDestination), readWholeFile(testsupport::kOverpassAnswer));
    EXPECT_FALSE(partLeft());
    EXPECT_EQ(mLogged, "OSM map downloaded to \"" + mDestination + "\"\n");

    const auto requests = mServer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/ok/api/interpreter");
    EXPECT_EQ(requests[0].userAgent, "Rovanta/0.0.0-2-g372c6b9 (GPX map download)");
    EXPECT_NE(requests[0].acceptEncoding.find("gzip"), std::string::npos) << requests[0].acceptEncoding;
    EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, expectedBody(GetParam().box));
}

// The walk spans 0.01 by 0.015 degrees, so 5 % gives margins of 0.0005 and 0.00075: 9.515 becomes
// 9.51425 and 9.53 becomes 9.53075. On the date line the east side stays at 180.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MapDownloadBox,
    ::testing::Values(BoxCase{"one_position", kOnePosition, kOnePositionBox},
                      BoxCase{
                          "date_line", {10.0, 10.001, 179.9999, 180.0}, "9.9995000,179.9994000,10.0015000,180.0000000"},
                      BoxCase{"a_walk", {47.135, 47.145, 9.515, 9.53}, "47.1345000,9.5142500,47.1455000,9.5307500"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapDownload, GzipAnswerIsStoredDecoded)
{
    EXPECT_EQ(download(settingsFor("gzip")).outcome, MapDownloadResult::Outcome::Saved);
    // The comparison is with the uncompressed answer, so storing the transferred gzip bytes as
    // they came would fail here.
    EXPECT_EQ(readWholeFile(mDestination), readWholeFile(testsupport::kOverpassAnswer));
    ASSERT_EQ(mServer.requests().size(), 1u);
    EXPECT_NE(mServer.requests()[0].acceptEncoding.find("gzip"), std::string::npos);
}

TEST_F(MapDownload, OneRedirectIsFollowedWithTheSamePost)
{
    EXPECT_EQ(download(settingsFor("redirect")).outcome, MapDownloadResult::Outcome::Saved);
    EXPECT_EQ(readWholeFile(mDestination), readWholeFile(testsupport::kOverpassAnswer));
    const auto requests = mServer.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/redirect/api/interpreter");
    EXPECT_EQ(requests[1].path, "/ok/api/interpreter");
    // HTTP clients may turn a redirected POST into a GET and lose the body. The second request
    // must therefore carry the full query again.
    for (const auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.body, expectedBody(kOnePositionBox));
    }
}

TEST_F(MapDownload, AnExistingMapIsReplaced)
{
    mDir.write("track.osm", kPreviousMap);
    EXPECT_EQ(download(settingsFor("ok")).outcome, MapDownloadResult::Outcome::Saved);
    EXPECT_EQ(readWholeFile(mDestination), readWholeFile(testsupport::kOverpassAnswer));
}

// [refused answers]

struct FailureCase
{
    // One way for a download to fail. `what` is expected twice, behind "Download failed: " in the
    // result and behind "OSM download failed: " in the log. The last three fields have defaults,
    // so a case names them only when it needs a shorter time, a smaller cap or another number of
    // requests.
    const char* name;
    const char* scenario;
    std::string what; // after "Download failed: "
    long totalTimeoutSeconds = 20;
    std::uint64_t maxAnswerBytes = std::uint64_t(512) * 1024 * 1024;
    size_t requests = 1;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class MapDownloadFailure : public MapDownload, public ::testing::WithParamInterface<FailureCase>
{
};

// An earlier map is put in place first, so each case also proves that a failure leaves the old
// file untouched and removes the partial one.
TEST_P(MapDownloadFailure, NothingIsKeptAndTheReasonSaysWhy)
{
    const FailureCase& c = GetParam();
    mDir.write("track.osm", kPreviousMap);
    DownloadSettings settings = settingsFor(c.scenario);
    settings.totalTimeoutSeconds = c.totalTimeoutSeconds;
    settings.maxAnswerBytes = c.maxAnswerBytes;
    const MapDownloadResult result = download(settings);
    EXPECT_EQ(result.outcome, MapDownloadResult::Outcome::Failed);
    EXPECT_EQ(result.reason, "Download failed: " + c.what);
    EXPECT_EQ(mLogged, "OSM download failed: " + c.what + "\n");
    EXPECT_FALSE(partLeft());
    EXPECT_EQ(readWholeFile(mDestination), kPreviousMap);
    EXPECT_EQ(mServer.requests().size(), c.requests);
}

// The caps also test the wording: 1024 * 1024 is reported as "1 MiB", 1000 as "1000 bytes" and 1
// in the singular. The redirect loop expects 6 requests, the first one and 5 followed redirects.
// The two refused redirect targets expect a single request, since the address is rejected before
// it is contacted.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, MapDownloadFailure,
    ::testing::Values(
        FailureCase{"not_found", "404", "HTTP 404"}, FailureCase{"server_error", "500", "HTTP 500"},
        FailureCase{"empty", "empty", "the answer is empty"},
        FailureCase{"html", "html", "the answer is not an OSM map"},
        FailureCase{"remark_in_the_first_4096_bytes", "remark-early",
                    "the server reported an incomplete answer (a remark)"},
        FailureCase{"remark_after_4096_bytes", "remark-late", "the server reported an incomplete answer (a remark)"},
        FailureCase{"cut_shorter_than_declared", "cut", "Transferred a partial file"},
        FailureCase{"cut_without_length", "cut-unsized", "the answer ends before </osm>"},
        FailureCase{"unreadable_map", "not-a-map", "Invalid OSM map: Invalid XML number: north"},
        FailureCase{"never_answers", "silent", "Timeout was reached", 1},
        FailureCase{"endless_over_the_cap", "endless", "the answer is larger than 1 MiB", 20, 1024 * 1024},
        FailureCase{"declared_over_the_cap", "ok", "the answer is larger than 1000 bytes", 20, 1000},
        FailureCase{"declared_over_a_cap_of_one_byte", "ok", "the answer is larger than 1 byte", 20, 1},
        FailureCase{"redirect_loop", "loop", "Number of redirects hit maximum amount", 20,
                    std::uint64_t(512) * 1024 * 1024, 6},
        FailureCase{"redirect_to_plain_http_elsewhere", "redirect-http",
                    "a redirect to an address that is not accepted: http://192.0.2.1/api/interpreter"},
        FailureCase{"redirect_to_ftp", "redirect-ftp",
                    "a redirect to an address that is not accepted: ftp://127.0.0.1/api/interpreter"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapDownload, NoServerListening)
{
    // A port that was just free: bound, read back, closed.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0, which asks the kernel to choose a free port; getsockname then reads back
    // which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The socket never listened and is closed now, so a connection to this port is refused at once
    // instead of running into the time-out.
    close(fd);
    DownloadSettings settings;
    settings.endpoint = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/api/interpreter";
    const MapDownloadResult result = download(settings);
    EXPECT_EQ(result.reason, "Download failed: Couldn't connect to server");
    EXPECT_FALSE(partLeft());
}

TEST_F(MapDownload, TooLargeAnAreaAsksNothing)
{
    // Both spans of 0.13 grow to 0.143 by padding, and 0.020449 square degrees is over the limit.
    // The refusal comes before any request or partial file, and its reason has no "Download
    // failed: " in front.
    const MapDownloadResult result = download(settingsFor("ok"), {47.0, 47.13, 9.0, 9.13});
    EXPECT_EQ(result.outcome, MapDownloadResult::Outcome::Failed);
    EXPECT_EQ(result.reason, "The track area is too large for the automatic download.");
    EXPECT_TRUE(mServer.requests().empty());
    EXPECT_FALSE(partLeft());
    EXPECT_FALSE(fs::exists(mDestination));
}

// [observer]

TEST_F(MapDownload, ProgressCountsUpAtMostTenTimesASecondAfterTheStart)
{
    std::vector<std::uint64_t> seen;
    bool startedBeforeAnyRequest = false;
    DownloadObserver observer = readerCheck();
    // Called once the partial file exists but before anything is sent. Looking at the server's
    // list from inside the callback is what proves this order.
    observer.started = [&] {
        startedBeforeAnyRequest = mServer.requests().empty() && fs::exists(mDestination + ".part");
    };
    // Returning true lets the transfer go on; false would cancel it.
    observer.progress = [&](std::uint64_t bytes) {
        seen.push_back(bytes);
        return true;
    };
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(download(settingsFor("slow"), kOnePosition, observer).outcome, MapDownloadResult::Outcome::Saved);
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    EXPECT_TRUE(startedBeforeAnyRequest);
    ASSERT_FALSE(seen.empty());
    // Equal neighbours pass, so a report without new bytes is allowed, but a falling count is not.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.back(), 0u);
    EXPECT_LE(seen.back(), readWholeFile(testsupport::kOverpassAnswer).size());
    // One report per full 100 ms, plus one for the start: 250 ms allow 2 + 1 = 3. The time is
    // taken around the whole download, so slow machines raise the bound instead of breaking the
    // test.
    EXPECT_LE(seen.size(), size_t(elapsed / std::chrono::milliseconds(100)) + 1);
}

TEST_F(MapDownload, CancelledByTheProgressLeavesNothingBehind)
{
    mDir.write("track.osm", kPreviousMap);
    DownloadObserver observer = readerCheck();
    // Lets reports of 0 bytes pass and cancels at the first one that shows data, so the transfer
    // is stopped in the middle with something already received.
    observer.progress = [](std::uint64_t bytes) { return bytes == 0; };
    const MapDownloadResult result = download(settingsFor("slow"), kOnePosition, observer);
    EXPECT_EQ(result.outcome, MapDownloadResult::Outcome::Cancelled);
    // Cancelling is not a failure: there is neither a reason nor a log line.
    EXPECT_EQ(result.reason, "");
    EXPECT_EQ(mLogged, "");
    EXPECT_FALSE(partLeft());
    EXPECT_EQ(readWholeFile(mDestination), kPreviousMap);
}

// [partial file]

TEST_F(MapDownload, APlantedLinkIsReplacedNotFollowed)
{
    const std::string victim = mDir.makeFile("elsewhere/precious.txt", "precious");
    // The link sits where the partial file will be written. Opening it in the ordinary way would
    // follow it and overwrite the file it points to.
    fs::create_symlink(victim, mDestination + ".part");
    EXPECT_EQ(download(settingsFor("ok")).outcome, MapDownloadResult::Outcome::Saved);
    EXPECT_EQ(readWholeFile(victim), "precious");
    // symlink_status does not follow links, so this would notice a link that had been renamed into
    // the destination.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mDestination)));
    EXPECT_EQ(readWholeFile(mDestination), readWholeFile(testsupport::kOverpassAnswer));
    EXPECT_FALSE(partLeft());
}

// The failure path has to remove the link itself and leave its target's content alone.
TEST_F(MapDownload, APlantedLinkIsRemovedAlsoWhenTheDownloadFails)
{
    const std::string victim = mDir.makeFile("elsewhere/precious.txt", "precious");
    fs::create_symlink(victim, mDestination + ".part");
    EXPECT_EQ(download(settingsFor("404")).reason, "Download failed: HTTP 404");
    EXPECT_EQ(readWholeFile(victim), "precious");
    EXPECT_FALSE(partLeft());
}

TEST_F(MapDownload, AStalePartialFileIsReplaced)
{
    // If the old bytes were kept and the new answer appended or written over them, the final
    // comparison would find the leftover 'x' characters.
    mDir.write("track.osm.part", std::string(200000, 'x'));
    EXPECT_EQ(download(settingsFor("ok")).outcome, MapDownloadResult::Outcome::Saved);
    EXPECT_EQ(readWholeFile(mDestination), readWholeFile(testsupport::kOverpassAnswer));
    EXPECT_FALSE(partLeft());
}

TEST_F(MapDownload, AFolderWithoutWritePermissionAsksNothing)
{
    const std::string folder = mDir.makeDir("readonly");
    // Another user needs the execute bit on the outer folder to reach the one inside. The inner
    // folder can be read and entered but not written to, by its owner either.
    fs::permissions(mDir.path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    const std::string destination = folder + "/track.osm";
    const DownloadSettings settings = settingsFor("ok");
    // Permission bits do not stop root, so the download has to run without privileges to meet the
    // refusal. The reason names the destination, not the ".part" file, and stands without
    // "Download failed: ".
    EXPECT_TRUE(testsupport::runWithoutPrivileges([&] {
        const MapDownloadResult result = downloadMapFile(kOnePosition, destination, settings, readerCheck());
        return result.outcome == MapDownloadResult::Outcome::Failed &&
               result.reason == "The file could not be created:\n" + destination;
    }));
    EXPECT_TRUE(mServer.requests().empty());
    EXPECT_FALSE(fs::exists(destination + ".part"));
}

TEST_F(MapDownload, AWriteThatFailsStopsTheTransferAndKeepsNothing)
{
    // A file size limit below the answer's, in a child so the test keeps its own.
    const DownloadSettings settings = settingsFor("ok");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with EFBIG instead, the "File too large" expected below.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::ostringstream quiet;
        std::cerr.rdbuf(quiet.rdbuf());
        const MapDownloadResult result = downloadMapFile(kOnePosition, mDestination, settings, readerCheck());
        // Hands the comparison to the parent as the exit status. _exit skips destructors and exit
        // handlers, so the child does not tear down its copies of the fixture's folder and server
        // while the parent still uses them.
        _exit(result.reason == "Download failed: the answer could not be written: File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The child must have ended by itself with 0; death by a signal counts as a failure. Both
    // processes see the same folder, so the parent can check below that the child left neither a
    // partial file nor a map.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(partLeft());
    EXPECT_FALSE(fs::exists(mDestination));
}

} // namespace

// The command-line table of rovanta.bin, read directly by parseStartupOptions.
#include "StartupOptions.h"
#include "InitialContent.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Turns a list of arguments into the argc and argv that main would receive. The list is taken by
// value because the program name is inserted and the parser is handed writable pointers into the
// strings.
bool parse(std::vector<std::string> args, StartupOptions& options)
{
    // The program name takes argv[0] and must go in before the pointers are gathered, since an
    // insertion moves the strings and would leave them dangling.
    args.insert(args.begin(), "rovanta.bin");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // Ends argv with a null pointer as main's does. It is left out of argc: for {"--help"} argc is
    // 2 and argv holds three entries.
    argv.push_back(nullptr);
    return parseStartupOptions(static_cast<int>(args.size()), argv.data(), options);
}

struct RejectedCase {
    const char* why;
    std::vector<std::string> args;
};

// Shows the case by its description in GoogleTest's messages instead of by its bytes.
void PrintTo(const RejectedCase& c, std::ostream* os) { *os << c.why; }


class RejectedArguments : public ::testing::TestWithParam<RejectedCase> {};

// Only the refusal is checked. What a failed parse leaves in options is not part of this test.
TEST_P(RejectedArguments, AreAnError)
{
    StartupOptions options;
    EXPECT_FALSE(parse(GetParam().args, options)) << GetParam().why;
}

// Several rows sit one step outside a limit whose last good value is in the accepted table: 849
// against 850 wide, 649 against 650 high, 8193 against 8192. In each of those rows the other
// dimension is valid, so the refusal can only come from the one named. For the speed, nan deserves
// its row because it compares false with both limits, so a check written as "too small or too
// large" would let it through.
INSTANTIATE_TEST_SUITE_P(
    Table, RejectedArguments,
    ::testing::Values(
        RejectedCase{"three files", {"a.gpx", "b.osm", "c"}},
        RejectedCase{"unknown option", {"--verbose"}},
        RejectedCase{"bare double dash", {"--"}},
        RejectedCase{"second --testmode", {"--testmode", "--testmode"}},
        RejectedCase{"--log last", {"--log"}},
        RejectedCase{"--log empty", {"--log", ""}},
        RejectedCase{"two --log", {"--log", "a.log", "--log", "b.log"}},
        RejectedCase{"width 849", {"--window-size", "849x650"}},
        RejectedCase{"height 649", {"--window-size", "850x649"}},
        RejectedCase{"width 8193", {"--window-size", "8193x700"}},
        RejectedCase{"capital X", {"--window-size", "900X700"}},
        RejectedCase{"unit after height", {"--window-size", "900x700px"}},
        RejectedCase{"no height", {"--window-size", "900x"}},
        RejectedCase{"no width", {"--window-size", "x700"}},
        RejectedCase{"word", {"--window-size", "big"}},
        RejectedCase{"overflow", {"--window-size", "99999999999x700"}},
        RejectedCase{"size missing", {"--window-size"}},
        RejectedCase{"second --window-size", {"--window-size", "900x700", "--window-size", "900x700"}},
        RejectedCase{"speed 0.05", {"--demo-speed", "0.05"}},
        RejectedCase{"speed 101", {"--demo-speed", "101"}},
        RejectedCase{"speed word", {"--demo-speed", "fast"}},
        RejectedCase{"speed with unit", {"--demo-speed", "2x"}},
        RejectedCase{"speed empty", {"--demo-speed", ""}},
        RejectedCase{"speed nan", {"--demo-speed", "nan"}},
        RejectedCase{"speed inf", {"--demo-speed", "inf"}},
        RejectedCase{"speed missing", {"--demo-speed"}}));

// The values expected after a successful parse. A row that sets only one option lists the defaults
// for the others, 1100 by 720, windowed, speed 1, and so also shows that the option leaves them
// alone.
struct AcceptedCase {
    const char* why;
    std::vector<std::string> args;
    int width;
    int height;
    bool fullscreen;
    double speed;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.why; }


class AcceptedWindowAndSpeed : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedWindowAndSpeed, SetSizeAndSpeed)
{
    const AcceptedCase& c = GetParam();
    StartupOptions options;
    // A failed parse ends the test here, since comparing the fields afterwards would only add
    // misleading failures.
    ASSERT_TRUE(parse(c.args, options)) << c.why;
    EXPECT_EQ(options.windowWidth, c.width) << c.why;
    EXPECT_EQ(options.windowHeight, c.height) << c.why;
    EXPECT_EQ(options.fullscreen, c.fullscreen) << c.why;
    EXPECT_DOUBLE_EQ(options.speed, c.speed) << c.why;
    // The values of --window-size and --demo-speed must be consumed with their option. One that
    // was left over would turn up here as a file.
    EXPECT_TRUE(options.files.empty()) << c.why;
}

// Numbers may carry blanks and a plus sign, so " +900 x  +700 " gives 900 and 700. The word
// fullscreen sets the flag and keeps 1100 by 720. The speed may be repeated and the later value
// wins, unlike --window-size, whose repetition is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, AcceptedWindowAndSpeed,
    ::testing::Values(AcceptedCase{"defaults", {}, 1100, 720, false, 1.0},
                      AcceptedCase{"smallest", {"--window-size", "850x650"}, 850, 650, false, 1.0},
                      AcceptedCase{"largest", {"--window-size", "8192x8192"}, 8192, 8192, false, 1.0},
                      AcceptedCase{"blanks and signs", {"--window-size", " +900 x  +700 "}, 900, 700, false, 1.0},
                      AcceptedCase{"fullscreen keeps the size", {"--window-size", "fullscreen"}, 1100, 720, true, 1.0},
                      AcceptedCase{"slowest", {"--demo-speed", "0.1"}, 1100, 720, false, 0.1},
                      AcceptedCase{"fastest", {"--demo-speed", "100"}, 1100, 720, false, 100.0},
                      AcceptedCase{"scientific", {"--demo-speed", "2.5e1"}, 1100, 720, false, 25.0},
                      AcceptedCase{"last speed counts", {"--demo-speed", "2", "--demo-speed", "3"}, 1100, 720, false,
                                   3.0}));

TEST(StartupOptions, FilesTestmodeAndLog)
{
    StartupOptions options;
    // --log takes the next argument whatever it looks like, so "--odd.log" becomes the file name
    // and not an unknown option. A single dash counts as a file. Files may stand between options,
    // and their order is kept.
    ASSERT_TRUE(parse({"track.gpx", "--testmode", "--log", "--odd.log", "-", "--demo-speed", "4"}, options));
    EXPECT_TRUE(options.testmode);
    EXPECT_EQ(options.log, "--odd.log");
    EXPECT_EQ(options.files, (std::vector<std::string>{"track.gpx", "-"}));
    EXPECT_DOUBLE_EQ(options.speed, 4.0);
}

TEST(StartupOptions, HelpAndVersionAreFlagsThatMayBeRepeated)
{
    StartupOptions options;
    // Repeating --help is accepted although a second --testmode is an error, and neither inquiry
    // stops the parser from reading on to --testmode.
    ASSERT_TRUE(parse({"--help", "--version", "--help", "--testmode"}, options));
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
    EXPECT_TRUE(options.testmode);
    // A fresh object, because the first one already has its flags set.
    StartupOptions plain;
    ASSERT_TRUE(parse({"track.gpx"}, plain));
    EXPECT_FALSE(plain.help);
    EXPECT_FALSE(plain.version);
}

TEST(StartupOptions, HelpStartsWithTheUsageLineAndNamesEveryOption)
{
    const std::string help = helpText();
    // The help opens with the very string printed for a bad command line, so the two cannot drift
    // apart.
    EXPECT_EQ(help.rfind(std::string(kUsageText) + "\n", 0), 0u) << help;
    // The newline and two blanks demand that the option begins its own line, since a mention in
    // the usage line would not do. The blank after it keeps a longer option with the same
    // beginning from counting.
    for (const char* option : {"--window-size", "--testmode", "--log", "--demo-speed", "--help", "--version"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

TEST(StartupOptions, UsageNamesEveryOption)
{
    // The full literal is written out because the other tests compare against kUsageText itself
    // and would follow a change of its wording unnoticed.
    EXPECT_STREQ(kUsageText, "Usage: rovanta.bin [--window-size WIDTHxHEIGHT|fullscreen] [--testmode] [--log FILE] "
                             "[--demo-speed N] [TRACK.gpx] [MAP.osm]");
}

// What the viewer shows first for a command line. An empty track or map means that no such file is
// named.
struct ContentCase {
    const char* why;
    std::vector<std::string> args;
    bool sample;
    std::string track;
    std::string map;
    // In the table this is set only when no file is given. It asks for the default map, so map
    // stays empty.
    bool defaultMap;
    // Set for a track given without a map, which then brings its own.
    bool trackMap;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.why; }


class InitialContentChoice : public ::testing::TestWithParam<ContentCase> {};

// Goes through the parser first, so the table starts from command lines as a user types them and
// not from hand-filled options.
TEST_P(InitialContentChoice, FollowsTheFiles)
{
    const ContentCase& c = GetParam();
    StartupOptions options;
    ASSERT_TRUE(parse(c.args, options)) << c.why;
    const InitialContent content = chooseInitialContent(options);
    EXPECT_EQ(content.sample, c.sample) << c.why;
    EXPECT_EQ(content.track, c.track) << c.why;
    EXPECT_EQ(content.map, c.map) << c.why;
    EXPECT_EQ(content.defaultMap, c.defaultMap) << c.why;
    EXPECT_EQ(content.trackMap, c.trackMap) << c.why;
}

// The first file decides. If its name ends like a map it is the map, the sample is shown over it,
// and a track named second is left out: town.osm walk.gpx gives an empty track. The endings are
// compared with regard to case, so town.OSM is a track. Test mode replaces whatever files were
// named with its own pair.
INSTANTIATE_TEST_SUITE_P(
    Table, InitialContentChoice,
    ::testing::Values(
        ContentCase{"nothing: sample and default map", {}, true, "", "", true, false},
        ContentCase{"a track: with its own map", {"walk.gpx"}, false, "walk.gpx", "", false, true},
        ContentCase{"track and map: only the map named", {"walk.gpx", "town.osm"}, false, "walk.gpx", "town.osm",
                    false, false},
        ContentCase{"map first: sample over it", {"town.osm", "walk.gpx"}, true, "", "town.osm", false, false},
        ContentCase{"xml map first", {"town.xml"}, true, "", "town.xml", false, false},
        ContentCase{"pbf map first", {"region.osm.pbf"}, true, "", "region.osm.pbf", false, false},
        ContentCase{"compressed map first", {"region.osm.bz2", "walk.gpx"}, true, "", "region.osm.bz2", false,
                    false},
        ContentCase{"capital extension is a track", {"town.OSM"}, false, "town.OSM", "", false, true},
        ContentCase{"test mode ignores files", {"--testmode", "walk.gpx"}, false, "data/test-track.gpx",
                    "data/test-map.osm", false, false}));

} // namespace

/*
 * Turns the command line into StartupOptions and supplies the help text. parseStartupOptions walks
 * the arguments once, left to right, and hands size and speed values to two strict parsers, which
 * write their results only on success. The options object is filled during the walk, so after a
 * false return it may hold part of the arguments.
 */
#include "StartupOptions.h"

#include "Locale.h"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

const char* const kUsageText = N_("Usage: rovanta.bin [--window-size WIDTHxHEIGHT|fullscreen] [--testmode] "
                                  "[--log FILE] [--demo-speed N] [TRACK.gpx] [MAP.osm]");

std::string helpText()
{
    return std::string(_(kUsageText)) + "\n" +
           _("Shows GPX tracks over an OpenStreetMap background.\n"
             "  --window-size WxH|fullscreen  start size (850x650 to 8192x8192) or full screen\n"
             "  --testmode                    run the built-in test tour; the exit status tells its result\n"
             "  --log FILE                    write the log and both standard streams into FILE\n"
             "  --demo-speed N                test tour speed factor, 0.1 to 100\n"
             "  --help                        print this text and exit\n"
             "  --version                     print the version and exit\n"
             "  TRACK.gpx                     the track to open (a first file ending in .osm is the map)\n"
             "  MAP.osm                       the map to show under it\n"
             "Exit status: 0 when the window was closed, 1 on a start-up failure, 2 on a command-line error.\n");
}

namespace {

// The limits are inclusive. The help text above spells out the same numbers, so a change here has
// to be made there too.
const int kMinWindowWidth = 850;
const int kMinWindowHeight = 650;
const int kMaxWindowSide = 8192;
const double kMinDemoSpeed = 0.1;
const double kMaxDemoSpeed = 100.0;

// A bare "--" counts as well, but "-x" does not and is taken as a file name.
bool startsWithDashes(const std::string& arg)
{
    return arg.size() >= 2 && arg[0] == '-' && arg[1] == '-';
}

} // namespace

bool parseStartupWindowSize(const std::string& text, int& width, int& height)
{
    std::istringstream in(text);
    // The classic locale keeps a user's digit grouping out of the numbers.
    in.imbue(std::locale::classic());
    int w = 0;
    int h = 0;
    char separator = 0;
    // Extraction skips white space, so "900 x 700" passes too; a capital X or a number too large
    // for int is refused.
    if (!(in >> w >> separator >> h) || separator != 'x')
        return false;
    in >> std::ws;
    // Trailing white space is allowed, anything else is not: "900x700x" fails here.
    if (in.peek() != std::char_traits<char>::eof())
        return false;
    if (w < kMinWindowWidth || w > kMaxWindowSide || h < kMinWindowHeight || h > kMaxWindowSide)
        return false;
    width = w;
    height = h;
    return true;
}

bool parseDemoSpeed(const std::string& text, double& speed)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "2x" is refused by the end test. It
    // accepts "nan", which both range comparisons would let through; isfinite catches that.
    if (*end != '\0' || !std::isfinite(value) || value < kMinDemoSpeed || value > kMaxDemoSpeed)
        return false;
    speed = value;
    return true;
}

bool parseStartupOptions(int argc, char** argv, StartupOptions& options)
{
    bool haveTestmode = false;
    bool haveLog = false;
    bool haveWindowSize = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Does not end the walk: a bad argument after --help still makes the result false.
        if (arg == "--help") {
            options.help = true;
        } else if (arg == "--version") {
            // The options with a have... flag may appear once: a second one misses its own branch
            // and ends in the test for dashes, which refuses it. --demo-speed has no such flag, so
            // the last value counts.
            options.version = true;
        } else if (arg == "--testmode" && !haveTestmode) {
            haveTestmode = true;
            options.testmode = true;
        } else if (arg == "--log" && !haveLog) {
            if (!hasValue || argv[i + 1][0] == '\0')
                return false;
            haveLog = true;
            // The increment steps over the value, which is taken whatever it looks like: "--log
            // --testmode" logs into a file of that name.
            options.log = argv[++i];
        } else if (arg == "--demo-speed") {
            if (!hasValue || !parseDemoSpeed(argv[i + 1], options.speed))
                return false;
            ++i;
        } else if (arg == "--window-size" && !haveWindowSize) {
            if (!hasValue)
                return false;
            const std::string value = argv[++i];
            if (value == "fullscreen")
                options.fullscreen = true;
            else if (!parseStartupWindowSize(value, options.windowWidth, options.windowHeight))
                return false;
            haveWindowSize = true;
        } else if (startsWithDashes(arg)) {
            // Has to come before the file branch, or a misspelt option would be taken as a file
            // name.
            return false;
        } else if (options.files.size() < 2) {
            // Files are kept in the order given, without deciding here which is the track and
            // which the map.
            options.files.push_back(arg);
        } else {
            return false;
        }
    }
    return true;
}

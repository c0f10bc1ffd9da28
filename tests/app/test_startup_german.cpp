// What rovanta.bin and rovanta-info print before any window, in German: the
// usage, the help and the refusals come from the catalogue the build
// compiles, chosen by LANGUAGE or by a German locale, as the window's texts
// are.
#include "german_locale.h"
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two ways to ask for German. Language sets LANGUAGE=de on top of C.UTF-8, Locale names
// de_DE.UTF-8 in LANG and leaves LANGUAGE empty, so each way is shown to work without help from
// the other.
enum class Choice { Language, Locale };

struct GermanCase {
    const char* why;
    const char* program;
    std::vector<std::string> args;
    Choice choice;
    int status;
    bool onError;          // the text is expected on standard error, else standard output
    const char* start;     // the text starts so
    const char* contains;  // and holds this too
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of GermanCase. Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const GermanCase& c, std::ostream* os) { *os << c.why; }

// de_DE.UTF-8 compiled once for the suite (localedef takes a few seconds).
class ProgramInGerman : public ::testing::TestWithParam<GermanCase> {
protected:
    // Runs once, before the first case. The outcome of localedef is only stored here, so the
    // LANGUAGE cases still run on a machine where the German locale cannot be built.
    static void SetUpTestSuite()
    {
        sLocales = std::make_unique<TempDir>();
        sGerman = testsupport::makeGermanLocale(*sLocales);
        // Children inherit this process's environment, so LOCPATH is cleared here and each launch
        // names its own value.
        unsetenv("LOCPATH");
    }
    // Removes the locale at the end of the suite, while the program is still running normally,
    // instead of leaving it to static destruction.
    static void TearDownTestSuite() { sLocales.reset(); }

    static std::unique_ptr<TempDir> sLocales;
    static bool sGerman;
};

std::unique_ptr<TempDir> ProgramInGerman::sLocales;
bool ProgramInGerman::sGerman = false;

TEST_P(ProgramInGerman, PrintsTheGermanText)
{
    const GermanCase& c = GetParam();
    TempDir dir;
    ProgramLaunch launch;
    launch.program = buildPath(c.program);
    launch.args = c.args;
    launch.workDir = dir.path();
    if (c.choice == Choice::Language) {
        // LANGUAGE counts only with a locale other than "C".
        launch.env = {{"LANGUAGE", "de"}, {"LC_ALL", "C.UTF-8"}, {"LOCPATH", ""}};
    } else {
        // Only the locale cases depend on the compiled locale, so only they fail when it is
        // absent.
        ASSERT_TRUE(sGerman) << "localedef could not build de_DE.UTF-8";
        // A filled LC_ALL would override LANG, and a filled LANGUAGE would choose the catalogue by
        // itself. Both are emptied so that LANG alone decides, and LOCPATH leads the C library to
        // the freshly compiled locale.
        launch.env = {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}, {"LOCPATH", sLocales->path()}};
    }
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, c.status) << c.why << "\n" << run.out << run.err;
    const std::string& text = c.onError ? run.err : run.out;
    // rfind with position 0 can match at index 0 only, which makes it a test for a prefix. Text
    // that merely holds the phrase further on yields npos and fails.
    EXPECT_EQ(text.rfind(c.start, 0), 0u) << c.why << ":\n" << text;
    EXPECT_NE(text.find(c.contains), std::string::npos) << c.why << ":\n" << text;
}

// Ends after the first option, so the same prefix serves the help on standard output and the usage
// on standard error. The comparison is by bytes, so the umlaut must arrive as UTF-8.
const char* const kViewerUsage = "Aufruf: rovanta.bin [--window-size BREITExHÖHE|fullscreen]";
// The leading newline ties the text to the start of a line, and the run of blanks pins the column
// in which the descriptions begin.
const char* const kViewerHelpLine = "\n  --help                        diesen Text ausgeben und beenden\n";
const char* const kInfoUsage = "Aufruf: rovanta-info [--verbose] DATEI...\n";

// Help is expected with status 0 on standard output, a bad command line with status 2 on standard
// error, and a file that cannot be read with status 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramInGerman,
    ::testing::Values(
        GermanCase{"viewer help by LANGUAGE", "rovanta.bin", {"--help"}, Choice::Language, 0, false, kViewerUsage,
                   kViewerHelpLine},
        GermanCase{"viewer help by the locale", "rovanta.bin", {"--help"}, Choice::Locale, 0, false, kViewerUsage,
                   kViewerHelpLine},
        // The options are read before the locale's decimal comma applies.
        GermanCase{"a speed with a full stop in a German locale",
                   "rovanta.bin",
                   {"--demo-speed", "0.5", "--help"},
                   Choice::Locale,
                   0,
                   false,
                   kViewerUsage,
                   "Rückgabewert: 0"},
        GermanCase{"viewer usage on a bad option", "rovanta.bin", {"--bogus"}, Choice::Language, 2, true, kViewerUsage,
                   "[KARTE.osm]\n"},
        GermanCase{"viewer usage in a German locale", "rovanta.bin", {"a", "b", "c"}, Choice::Locale, 2, true,
                   kViewerUsage, "[KARTE.osm]\n"},
        GermanCase{"a refused log", "rovanta.bin", {"--log", "walk.gpx", "walk.gpx"}, Choice::Language, 2, true,
                   "--log walk.gpx abgelehnt: der Viewer liest ", " beim Start\n"},
        GermanCase{"rovanta-info help", "rovanta-info", {"--help"}, Choice::Language, 0, false, kInfoUsage,
                   "\nGibt je Track jeder GPX-Datei eine durch Tabulatoren getrennte Zeile aus:\nfile\ttrack\t"},
        GermanCase{"rovanta-info help by the locale", "rovanta-info", {"--help"}, Choice::Locale, 0, false, kInfoUsage,
                   "Hysterese"},
        GermanCase{"rovanta-info usage", "rovanta-info", {"--bogus"}, Choice::Language, 2, true, kInfoUsage,
                   "KARTE..."},
        GermanCase{"rovanta-info on a missing file", "rovanta-info", {"missing.gpx"}, Choice::Language, 1, true,
                   "rovanta-info: missing.gpx: kann nicht gelesen werden\n", "gelesen"}));

// The columns stay machine-readable in German: names and numbers as ever.
TEST(ProgramInGermanColumns, InfoKeepsItsHeaderAndFullStops)
{
    TempDir dir;
    // 500.5 has a fraction on purpose: formatted by the German locale it would read 500,5, while
    // 501 would look the same either way.
    dir.write("walk.gpx", "<gpx version=\"1.1\"><trk><trkseg>"
                          "<trkpt lat=\"47.0\" lon=\"8.0\"><ele>500.5</ele><time>2020-01-01T00:00:00Z</time></trkpt>"
                          "<trkpt lat=\"47.001\" lon=\"8.0\"><ele>501</ele><time>2020-01-01T00:01:00Z</time></trkpt>"
                          "</trkseg></trk></gpx>\n");
    // The locale is compiled into the directory that also holds the track, so LOCPATH below names
    // that directory.
    ASSERT_TRUE(testsupport::makeGermanLocale(dir)) << "localedef could not build de_DE.UTF-8";
    ProgramLaunch launch;
    launch.program = buildPath("rovanta-info");
    launch.args = {dir.file("walk.gpx")};
    launch.env = {{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}, {"LOCPATH", dir.path()}};
    const ProgramRun run = runProgram(launch);
    unsetenv("LOCPATH");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("file\ttrack\tname\t", 0), 0u) << run.out;
    // The tabs on both sides make the numbers whole columns, so 500.50 or 1500.5 would not match.
    EXPECT_NE(run.out.find("\t500.5\t501\t"), std::string::npos) << run.out;
}

} // namespace

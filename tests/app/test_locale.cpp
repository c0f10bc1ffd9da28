// gettext start-up: where catalogues are looked for, which one is bound, and
// that a German catalogue translates while stream numbers keep the full stop;
// counts in the plural forms of their number.
#include "Locale.h"
#include "NetText.h"
#include "OsmText.h"

#include "german_locale.h"
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char* const kGermanCatalogue =
    "msgid \"\"\n"
    "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
    "\n"
    "msgid \"Max: \"\n"
    "msgstr \"Höchstwert: \"\n"
    "\n"
    "msgid \"%d point\"\n"
    "msgid_plural \"%d points\"\n"
    "msgstr[0] \"%d Punkt\"\n"
    "msgstr[1] \"%d Punkte\"\n";

// Each test runs in a fresh temporary directory with the process's locale,
// environment and working directory put back afterwards, so no other test of
// the suite sees German texts or a German decimal comma.
class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldCwd = fs::current_path();
        fs::current_path(mDir.path());
    }

    void TearDown() override
    {
        fs::current_path(mOldCwd);
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        unsetenv("LOCPATH");
        std::setlocale(LC_ALL, "C");
    }

    std::string boundDirectory() const { return bindtextdomain(kTextDomain, nullptr); }

    void installGermanCatalogue(const std::string& localeDir) const
    {
        const std::string messages = mDir.file(localeDir + "/de/LC_MESSAGES");
        fs::create_directories(messages);
        mDir.write("rovanta.po", kGermanCatalogue);
        const std::string cmd = "msgfmt -o '" + messages + "/rovanta.mo' '" + mDir.file("rovanta.po") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    TempDir mDir;
    fs::path mOldCwd;
};

TEST_F(LocaleTest, CandidatesWithoutProgramPathAreRelativeOnly)
{
    const std::vector<std::string> expected{"data/locale", "locale", "../share/locale"};
    EXPECT_EQ(localeCandidates(nullptr), expected);
    EXPECT_EQ(localeCandidates(""), expected);
}

TEST_F(LocaleTest, CandidatesAroundTheProgramComeFirstAndLast)
{
    const std::string exeDir = mDir.path() + "/bin";
    const std::vector<std::string> expected{exeDir + "/data/locale", exeDir + "/locale", "data/locale", "locale",
                                            "../share/locale", exeDir + "/../share/locale"};
    EXPECT_EQ(localeCandidates("/opt/none/../x/rovanta.bin").front(), "/opt/none/../x/data/locale");
    // A relative program path is taken against the current directory.
    EXPECT_EQ(localeCandidates("bin/rovanta.bin"), expected);
}

TEST_F(LocaleTest, BindsTheFirstExistingCandidate)
{
    fs::create_directories(mDir.file("bin/locale"));
    fs::create_directories(mDir.file("data/locale"));
    initializeLocale(mDir.file("bin/rovanta.bin").c_str());
    EXPECT_EQ(boundDirectory(), mDir.file("bin/locale"));

    fs::create_directories(mDir.file("other"));
    initializeLocale(mDir.file("other/rovanta.bin").c_str());
    EXPECT_EQ(boundDirectory(), "data/locale");
    EXPECT_STREQ(textdomain(nullptr), "rovanta");
}

TEST_F(LocaleTest, GermanCatalogueTranslatesAndStreamsKeepTheFullStop)
{
    installGermanCatalogue("data/locale");
    setenv("LANGUAGE", "de", 1);
    const bool german = testsupport::makeGermanLocale(mDir);
    // Without a German locale, C.UTF-8 still lets LANGUAGE choose the catalogue.
    setenv("LC_ALL", german ? "de_DE.UTF-8" : "C.UTF-8", 1);
    initializeLocale(nullptr);

    EXPECT_STREQ(_("Max: "), "Höchstwert: ");
    EXPECT_STREQ(_("No such text"), "No such text");
    if (german) {
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    std::ostringstream number;
    number << 1.5;
    EXPECT_EQ(number.str(), "1.5");
}

// A count takes the form its number asks for, in English without a
// catalogue and in German with one.
TEST_F(LocaleTest, CountsTakeTheFormOfTheirNumber)
{
    installGermanCatalogue("data/locale");
    const struct {
        long n;
        const char* english;
        const char* german;
    } cases[] = {{0, "0 points", "0 Punkte"}, {1, "1 point", "1 Punkt"}, {2, "2 points", "2 Punkte"},
                 {730, "730 points", "730 Punkte"}};
    initializeLocale(nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(countText(c.n, "%d point", "%d points"), c.english) << c.n;
    setenv("LANGUAGE", "de", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    initializeLocale(nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(countText(c.n, "%d point", "%d points"), c.german) << c.n;
}

// The byte counts of the map reader's and the download's messages, in
// English and with the German catalogue the build compiles.
TEST_F(LocaleTest, ByteCountsTakeTheFormOfTheirNumber)
{
    using Count = std::string (*)(long long, const char*, const char*);
    const struct {
        Count count;
        const char* singular;
        const char* plural;
        long long n;
        const char* english;
        const char* german;
    } cases[] = {
        {netCountText, "%d byte", "%d bytes", 1, "1 byte", "1 Byte"},
        {netCountText, "%d byte", "%d bytes", 1000, "1000 bytes", "1000 Bytes"},
        {netCountText, "%d byte", "%d bytes", 5000000000, "5000000000 bytes", "5000000000 Bytes"},
        {osmCountText, "a block of %d byte", "a block of %d bytes", 1, "a block of 1 byte", "ein Block von 1 Byte"},
        {osmCountText, "a block of %d byte", "a block of %d bytes", 0, "a block of 0 bytes", "ein Block von 0 Bytes"},
        {osmCountText, "a block header of %d byte", "a block header of %d bytes", 1, "a block header of 1 byte",
         "ein Blockkopf von 1 Byte"},
        {osmCountText, "a block header of %d byte", "a block header of %d bytes", 70000,
         "a block header of 70000 bytes", "ein Blockkopf von 70000 Bytes"},
    };
    initializeLocale(nullptr, ROVANTA_BUILD_DIR);
    for (const auto& c : cases)
        EXPECT_EQ(c.count(c.n, c.singular, c.plural), c.english) << c.n;
    setenv("LANGUAGE", "de", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    initializeLocale(nullptr, ROVANTA_BUILD_DIR);
    for (const auto& c : cases)
        EXPECT_EQ(c.count(c.n, c.singular, c.plural), c.german) << c.n;
}

// Before the program has moved to its data root, the catalogues are looked
// for there all the same.
TEST_F(LocaleTest, RelativeCandidatesCanBeTakenFromTheDataRoot)
{
    fs::create_directories(mDir.file("root/data/locale"));
    fs::create_directories(mDir.file("elsewhere"));
    fs::current_path(mDir.file("elsewhere"));
    initializeLocale(nullptr, mDir.file("root"));
    EXPECT_EQ(boundDirectory(), mDir.file("root") + "/data/locale");
}

TEST_F(LocaleTest, WithoutCatalogueTextsStayEnglish)
{
    fs::create_directories(mDir.file("data/locale"));
    setenv("LANGUAGE", "de", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    initializeLocale(nullptr);
    EXPECT_EQ(boundDirectory(), "data/locale");
    EXPECT_STREQ(_("Max: "), "Max: ");
}

} // namespace

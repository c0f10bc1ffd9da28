// The file chooser's directory view on real temporary directory trees: order,
// "..", hidden names, filters, links, odd names (blanks, non-UTF-8 bytes,
// newlines) and directories that cannot be read (as an unprivileged user even
// when the tests run as root).
#include "GuiDirListing.h"
#include "GuiPlatform.h"
#include "temp_dir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

using testsupport::TempDir;
using testsupport::runWithoutPrivileges;

namespace {

// Directories are put in brackets, so one vector comparison checks the order, the name and the
// kind of each row. For example, {name "a", isDir true} becomes "[a]", while a file "a" stays "a".
std::vector<std::string> shown(const std::vector<GuiDirEntry>& entries)
{
    std::vector<std::string> out;
    for (const GuiDirEntry& e : entries)
        out.push_back(e.isDir ? "[" + e.name + "]" : e.name);
    return out;
}

// The check is an EXPECT, because an ASSERT cannot be used in a function that returns a value. A
// refused listing is therefore recorded with its directory, and the caller goes on to compare
// whatever rows there are.
std::vector<std::string> listed(const std::string& dir, const std::vector<std::string>& filters)
{
    std::vector<GuiDirEntry> entries;
    EXPECT_TRUE(GuiListDirectory(dir, filters, entries)) << dir;
    return shown(entries);
}

} // namespace

TEST(DirListing, DirectoriesBeforeFilesEachInByteOrderWithDotDotFirst)
{
    TempDir tmp;
    // Byte order puts B (0x42) and Z (0x5a) before the underscore (0x5f), and that before a
    // (0x61). An order that ignores case would place "a" before "B" and fail here.
    for (const char* d : {"a", "B", "Zed", "_x"})
        tmp.makeDir(d);
    // Digits are compared as characters, so "10.gpx" precedes "9.gpx" because '1' is less than
    // '9'. The blank (0x20) sorts below the dot and the letters.
    for (const char* f : {"b.gpx", "A.gpx", "c.txt", "a b.gpx", "10.gpx", "9.gpx"})
        tmp.makeFile(f);

    EXPECT_EQ(listed(tmp.path(), {}),
              (std::vector<std::string>{"[..]", "[B]", "[Zed]", "[_x]", "[a]", "10.gpx", "9.gpx", "A.gpx", "a b.gpx",
                                        "b.gpx", "c.txt"}));
    EXPECT_EQ(listed(tmp.path(), {".gpx"}),
              (std::vector<std::string>{"[..]", "[B]", "[Zed]", "[_x]", "[a]", "10.gpx", "9.gpx", "A.gpx", "a b.gpx",
                                        "b.gpx"}))
        << "the filter hides files, never directories";
}

TEST(DirListing, HiddenNamesNeverShow)
{
    TempDir tmp;
    tmp.makeDir(".git");
    // Only the top name, ".config", could appear in this listing, because a listing covers one
    // level.
    tmp.makeDir(".config/sub");
    tmp.makeFile(".hidden.gpx");
    // This name is nothing but the filter's own extension. It has to stay out in both listings,
    // with and without the filter.
    tmp.makeFile(".gpx");
    tmp.makeFile("shown.gpx");
    EXPECT_EQ(listed(tmp.path(), {}), (std::vector<std::string>{"[..]", "shown.gpx"}));
    EXPECT_EQ(listed(tmp.path(), {".gpx"}), (std::vector<std::string>{"[..]", "shown.gpx"}));
}

TEST(DirListing, FiltersCompareTheLastExtensionIgnoringAsciiCase)
{
    struct Case
    {
        const char* name;
        bool listed;
    };
    // Only the text after the last dot counts: "x.osm.bak" is a .bak file and "tour.gpx.osm" an
    // .osm file. "osm" has no dot and "map." has nothing after it, so neither matches. Non-ASCII
    // bytes before the dot play no part.
    const Case cases[] = {
        {"map.osm", true},   {"MAP.OSM", true},  {"city.Xml", true},   {"x.osm.bak", false},
        {"osm", false},      {"map.osmx", false}, {"map.", false},     {"tour.gpx.osm", true},
        {"noext", false},    {"m\xc3\x84p.osm", true},
    };
    TempDir tmp;
    // "map.osm" and "MAP.OSM" must become two files, so this needs a file system that tells case
    // apart.
    for (const Case& c : cases)
        tmp.makeFile(c.name);
    std::vector<GuiDirEntry> entries;
    ASSERT_TRUE(GuiListDirectory(tmp.path(), {".osm", ".xml"}, entries));
    for (const Case& c : cases) {
        bool found = false;
        for (const GuiDirEntry& e : entries)
            found = found || e.name == c.name;
        EXPECT_EQ(found, c.listed) << c.name;
        // The same expectation is put to the matcher directly, so the listing and
        // GuiExtensionMatches cannot drift apart unnoticed.
        EXPECT_EQ(GuiExtensionMatches(c.name, {".osm", ".xml"}), c.listed) << c.name;
    }
    // The two extensions are the UTF-8 forms of a capital and a small a with diaeresis. They
    // differ in the second byte, 0x84 against 0xa4, which folding of A to Z leaves alone.
    EXPECT_FALSE(GuiExtensionMatches("a.\xc3\x84", {".\xc3\xa4"})) << "only ASCII letters fold";
}

TEST(DirListing, TheRootHasNoDotDotRow)
{
    std::vector<GuiDirEntry> entries;
    ASSERT_TRUE(GuiListDirectory("/", {}, entries));
    // This must be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.front().name, "..");
    for (const GuiDirEntry& e : entries)
        EXPECT_NE(e.name, "..");
}

TEST(DirListing, LinksCountAsWhatTheyPointAtAndBrokenOnesAreLeftOut)
{
    TempDir tmp;
    tmp.makeDir("real");
    tmp.makeFile("data.gpx");
    std::filesystem::create_directory_symlink(tmp.file("real"), tmp.file("link-to-dir"));
    std::filesystem::create_symlink(tmp.file("data.gpx"), tmp.file("link.gpx"));
    // Creating a link does not check its target, so this succeeds although "gone.gpx" does not
    // exist.
    std::filesystem::create_symlink(tmp.file("gone.gpx"), tmp.file("broken.gpx"));
    // The link to a directory carries brackets and sorts among the directories under its own name,
    // not under that of its target.
    EXPECT_EQ(listed(tmp.path(), {}),
              (std::vector<std::string>{"[..]", "[link-to-dir]", "[real]", "data.gpx", "link.gpx"}));
}

TEST(DirListing, OddNamesArriveByteForByteAndJoinToTheRealFile)
{
    // A lone 0xe9 and the bytes 0xff 0xfe are not valid UTF-8. Linux file names may hold any byte
    // except the slash and NUL, so a conversion to text on the way would lose or change these
    // names.
    const std::vector<std::string> names = {"with blank.gpx", " leading.gpx", "caf\xe9.gpx", "two\nlines.gpx",
                                            "tab\there.gpx", "\xff\xfe.gpx", "\xc3\xa9t\xc3\xa9.gpx"};
    TempDir tmp;
    for (const std::string& n : names)
        tmp.makeFile(n, "content of " + n);
    std::vector<GuiDirEntry> entries;
    ASSERT_TRUE(GuiListDirectory(tmp.path(), {".gpx"}, entries));
    // The extra row is "..", which the filter does not remove: seven files give eight entries.
    ASSERT_EQ(entries.size(), names.size() + 1);
    for (const std::string& n : names) {
        bool found = false;
        for (const GuiDirEntry& e : entries)
            found = found || (e.name == n && !e.isDir);
        EXPECT_TRUE(found) << n;
        const std::string joined = GuiJoinPath(tmp.path(), n);
        EXPECT_EQ(joined, tmp.path() + "/" + n);
        EXPECT_EQ(GuiQueryPath(joined), GuiPathKind::File) << n;
    }
}

TEST(DirListing, ADirectoryWithoutReadRightsCannotBeListed)
{
    TempDir tmp;
    // The other user needs search permission here to reach "locked", and read permission for the
    // second listing below.
    chmod(tmp.path().c_str(), 0755);
    const std::string locked = tmp.makeDir("locked");
    // The file has to be made before the rights are taken away, because an ordinary user could not
    // create it afterwards.
    tmp.makeFile("locked/inside.gpx");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const bool refused = runWithoutPrivileges([&] {
        // The list starts with a stale row, so the check also proves that a refused listing
        // empties the caller's vector.
        std::vector<GuiDirEntry> entries{{"stale", false}};
        return !GuiListDirectory(locked, {}, entries) && entries.empty();
    });
    EXPECT_TRUE(refused);
    EXPECT_TRUE(runWithoutPrivileges([&] {
        std::vector<GuiDirEntry> entries;
        // The two rows are ".." and "locked". A directory without rights is still shown in its
        // parent.
        return GuiListDirectory(tmp.path(), {}, entries) && entries.size() == 2;
    })) << "the same user lists the directory above, so the refusal is the missing rights";
}

TEST(DirListing, WhatCannotBeListedIsReportedNotThrown)
{
    TempDir tmp;
    const std::string file = tmp.makeFile("plain.gpx");
    std::vector<GuiDirEntry> entries;
    EXPECT_FALSE(GuiListDirectory(file, {}, entries)) << "a file is no directory";
    EXPECT_FALSE(GuiListDirectory(tmp.file("missing"), {}, entries));
    EXPECT_FALSE(GuiListDirectory("", {}, entries));
    EXPECT_TRUE(entries.empty());
}

TEST(DirListing, PathQueriesTreatEveryErrorAsMissing)
{
    TempDir tmp;
    chmod(tmp.path().c_str(), 0755);
    tmp.makeFile("f.gpx");
    const std::string locked = tmp.makeDir("locked");
    tmp.makeFile("locked/inside.gpx");
    chmod(locked.c_str(), 0);
    EXPECT_EQ(GuiQueryPath(tmp.file("f.gpx")), GuiPathKind::File);
    EXPECT_EQ(GuiQueryPath(tmp.path()), GuiPathKind::Directory);
    EXPECT_EQ(GuiQueryPath(tmp.file("nothing")), GuiPathKind::Missing);
    // Here a regular file stands in the middle of the path, where a directory is needed.
    EXPECT_EQ(GuiQueryPath(tmp.file("f.gpx/below")), GuiPathKind::Missing) << "ENOTDIR";
    EXPECT_EQ(GuiQueryPath(""), GuiPathKind::Missing);
    EXPECT_TRUE(runWithoutPrivileges([&] { return GuiQueryPath(locked + "/inside.gpx") == GuiPathKind::Missing; }))
        << "a file behind a directory without rights cannot be told, so it counts as missing";
}

TEST(DirListing, CanonicalPathsResolveDotDotAndFailForMissingOnes)
{
    TempDir tmp;
    tmp.makeDir("a/b");
    std::string out = "unchanged";
    // The temporary directory may itself lie behind a link, so the expected value is built from
    // its canonical form.
    const std::string canonicalTmp = std::filesystem::canonical(tmp.path()).string();
    ASSERT_TRUE(GuiCanonicalPath(GuiJoinPath(tmp.file("a/b"), ".."), out));
    EXPECT_EQ(out, canonicalTmp + "/a");
    ASSERT_TRUE(GuiCanonicalPath("/", out));
    EXPECT_EQ(out, "/");
    // The earlier successes overwrote the string. It is set again to show that a failed call
    // leaves the output alone.
    out = "unchanged";
    EXPECT_FALSE(GuiCanonicalPath(tmp.file("missing"), out));
    EXPECT_FALSE(GuiCanonicalPath("", out));
    EXPECT_EQ(out, "unchanged");
}

TEST(DirListing, JoiningAndTypedNames)
{
    struct Case
    {
        const char* dir;
        const char* name;
        const char* joined;
    };
    // An absolute name replaces the directory, and the root gains no second slash. Joining is
    // purely textual: ".." is appended, not resolved, and an empty name leaves a trailing slash.
    const Case cases[] = {
        {"/home/u", "track.gpx", "/home/u/track.gpx"},
        {"/", "etc", "/etc"},
        {"/home/u", "..", "/home/u/.."},
        {"/home/u", "/abs/x.gpx", "/abs/x.gpx"},
        {"/home/u", "sub/x.gpx", "/home/u/sub/x.gpx"},
        {"/home/u", "", "/home/u/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuiJoinPath(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
        EXPECT_EQ(GuiResolveTypedName(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
    }
    EXPECT_EQ(GuiParentPath("/home/u/x.gpx"), "/home/u");
    EXPECT_EQ(GuiParentPath("x.gpx"), ".");
}

TEST(DirListing, DriveChoicesAreTheRootAndTheHomeDirectory)
{
    const char* saved = std::getenv("HOME");
    // The text is copied because setenv may invalidate the pointer from getenv. Afterwards the
    // pointer serves only to tell whether HOME was set.
    const std::string savedHome = saved ? saved : "";

    setenv("HOME", "/home/someone", 1);
    auto choices = GuiDriveChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].id, 0);
    EXPECT_EQ(choices[0].label, "/");
    EXPECT_EQ(choices[1].id, 1);
    EXPECT_EQ(choices[1].label, "/home/someone");

    unsetenv("HOME");
    choices = GuiDriveChoices();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].label, "/");
    setenv("HOME", "", 1);
    EXPECT_EQ(GuiDriveChoices().size(), 1u) << "an empty HOME names no directory";

    // An unset HOME and an empty one are different states, so each is restored as it was for later
    // tests in this process.
    if (saved)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(DirListing, TheHoldingFolderIsTheDeepestThatIsThePathOrAParent)
{
    testsupport::TempDir tmp;
    tmp.makeFile("home/user/tracks/walk.gpx");
    std::string home;
    ASSERT_TRUE(GuiCanonicalPath(tmp.file("home/user"), home));
    // The root holds every absolute path, so index 1 can win only by being the deeper match.
    const std::vector<std::string> places{"/", home};
    struct Case
    {
        std::string path;
        int holding;
    };
    // A match has to end at a path component: with home "/t/user", the path "/t/users" falls back
    // to the root, index 0. The parent of home is not held by home either.
    const Case cases[] = {
        {"/", 0},
        {"/usr/share", 0},
        {home, 1},
        {home + "/tracks", 1},
        {home + "s", 0},  // a sibling whose name only starts the same
        {std::filesystem::path(home).parent_path().string(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuiIndexOfHoldingFolder(places, c.path), c.holding) << c.path;
    EXPECT_EQ(GuiIndexOfHoldingFolder({home}, "/usr"), -1) << "none holds it";
    EXPECT_EQ(GuiIndexOfHoldingFolder({home + "/"}, home + "/tracks"), 0) << "a trailing slash changes nothing";
    EXPECT_EQ(GuiIndexOfHoldingFolder({tmp.file("home/user/../user")}, home), 0) << "compared in canonical form";
}

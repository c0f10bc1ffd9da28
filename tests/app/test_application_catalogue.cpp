// The German catalogue po/de.po against the texts of the sources: xgettext
// extracts them with the rules of po/extract.cmake, and msgcmp (gettext's own
// comparison) fails when one has no finished German translation, so a text
// added without one is caught here (the target rovanta-po merges new texts
// into de.po for translating).
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ApplicationCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgramLaunch extract;
        extract.program = ROVANTA_CMAKE_COMMAND;
        extract.args = {"-DOUTPUT=" + mPot, "-P", std::string(ROVANTA_SOURCE_DIR) + "/po/extract.cmake"};
        const ProgramRun run = runProgram(extract);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        mTemplate = readWholeFile(mPot);
    }

    TempDir mDir;
    const std::string mPot = mDir.file("rovanta.pot");
    std::string mTemplate;
};

TEST_F(ApplicationCatalogue, ExtractionFindsEveryKindOfMarkedText)
{
    // Passed to _, a tree label given to add, a text given to the translation
    // parameter, a legend name marked in its table, the singular of a count,
    // a message of rovanta-info, the map reader's and the download's own
    // texts and counts.
    for (const char* text : {"Open GPX", "Track analyses", "free cursor", "Major road", "Max: ", "%d point",
                             "rovanta-info: %s: no tracks found\\n", "a block of unknown type", "a block of %d byte",
                             "the answer is empty", "%d byte"})
        EXPECT_NE(mTemplate.find(std::string("\nmsgid \"") + text + "\"\n"), std::string::npos) << text;
}

TEST_F(ApplicationCatalogue, GermanTranslatesEveryExtractedText)
{
    ProgramLaunch compare;
    compare.program = "/usr/bin/msgcmp";
    compare.args = {"--no-fuzzy-matching", std::string(ROVANTA_SOURCE_DIR) + "/po/de.po", mPot};
    const ProgramRun run = runProgram(compare);
    EXPECT_EQ(run.status, 0) << "texts without a German translation in po/de.po (run the rovanta-po target and "
                                "translate them):\n"
                             << run.err;
}

} // namespace

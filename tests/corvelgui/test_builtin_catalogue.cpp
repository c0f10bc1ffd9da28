// The German catalogue built into the toolkit: registered before main, it
// answers every dialog text, and it is msgfmt's output of po/de.po byte for byte.
#include <gtest/gtest.h>

#include "GuiTr.h"
#include "cvTranslate.h"
#include "msgfmt_support.h"

#include <fstream>
#include <iterator>
#include <string>

// Chooses a language with GuiSetLanguage, asks GuiTr for dialog texts, and compares the embedded
// bytes with a fresh compile of the German source. Language and catalogues are process-wide state,
// so the fixture resets and re-registers them after each test.
extern const unsigned char mo_de[];
extern const unsigned mo_de_size;

namespace {

const char* const kDialogTexts[] = {"Cancel",
                                    "Cannot read directory:",
                                    "Directory not found:",
                                    "File not found.",
                                    "Hex:",
                                    "No",
                                    "OK",
                                    "Open",
                                    "Please enter a file name.",
                                    "Please select a file.",
                                    "Save",
                                    "The file already exists. Click \"Save\" again to overwrite it.",
                                    "This is a folder, not a file name.",
                                    "Yes"};

class BuiltinCatalogue : public ::testing::Test
{
protected:
    // cvTrReset alone would leave later tests without the German texts, because the registration
    // before main happens just once.
    void TearDown() override { cvTrReset(); GuiRegisterBuiltinCatalogues(); }
};

TEST_F(BuiltinCatalogue, AnswersKnownGermanTexts)
{
    GuiSetLanguage("de");
    EXPECT_STREQ(GuiTr("Cancel"), "Abbrechen");
    // The literal is split because a hex escape takes every hex digit after it and would swallow
    // the first f.
    EXPECT_STREQ(GuiTr("Open"), "\xC3\x96" "ffnen");
    EXPECT_STREQ(GuiTr("Save"), "Speichern");
    EXPECT_STREQ(GuiTr("Yes"), "Ja");
    EXPECT_STREQ(GuiTr("No"), "Nein");
    EXPECT_STREQ(GuiTr("Cannot read directory:"), "Verzeichnis kann nicht gelesen werden:");
}

TEST_F(BuiltinCatalogue, TranslatesEveryDialogText)
{
    GuiSetLanguage("de_DE.UTF-8");
    // Compares pointers, not characters: GuiTr hands back its argument when it finds nothing. A
    // translation spelled like the English text therefore still counts as found.
    for (const char* text : kDialogTexts)
        EXPECT_NE(GuiTr(text), text) << "no translation found for \"" << text << "\"";
    const char* unknown = "Browse";
    EXPECT_EQ(GuiTr(unknown), unknown);
}

TEST_F(BuiltinCatalogue, SourceLanguagesShowTheEnglishText)
{
    // fr stands for a language without a catalogue here; it falls back to the English text like
    // the source languages.
    for (const char* language : {"C", "POSIX", "en_US", "fr"}) {
        GuiSetLanguage(language);
        EXPECT_STREQ(GuiTr("Cancel"), "Cancel") << language;
    }
}

TEST_F(BuiltinCatalogue, IsMsgfmtOutputOfTheGermanPoFile)
{
    // Opened in binary mode so that no line-end conversion alters the input of the byte
    // comparison.
    std::ifstream in(std::string(ROVANTA_SOURCE_DIR) + "/corvelgui/po/de.po", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string po((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const guitest::MoBytes expected = guitest::compileMo(po);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(guitest::MoBytes(mo_de, mo_de + mo_de_size), expected);
}

} // namespace

// The catalogue registry: newest registration first, the fallback from a
// regional language to its base, languages that switch translation off, the
// default domain, reset, and loading a gettext directory tree.
#include <gtest/gtest.h>

#include "GuiTr.h"
#include "cvTranslate.h"
#include "msgfmt_support.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string po(const std::string& entries)
{
    return guitest::poHeader() + entries;
}

std::string entry(const std::string& id, const std::string& translation)
{
    return "msgid \"" + id + "\"\nmsgstr \"" + translation + "\"\n\n";
}

class CatalogueRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDomain = std::string("registry.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    bool add(const std::string& language, const std::string& poText)
    {
        const guitest::MoBytes bytes = guitest::compileMo(poText);
        return cvTrAddMoData(mDomain, language, bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    std::string tr(const char* msgid) const { return cvTrD(mDomain.c_str(), msgid); }

    std::string mDomain;
};

TEST_F(CatalogueRegistry, LaterCatalogueWinsAndEarlierIdsAreStillFound)
{
    cvTrSetLanguage("de");
    ASSERT_TRUE(add("de", po(entry("Yes", "Ja") + entry("No", "Nein"))));
    ASSERT_TRUE(add("de", po(entry("Yes", "Jawohl") + entry("OK", "Gut"))));
    EXPECT_EQ(tr("Yes"), "Jawohl");
    EXPECT_EQ(tr("No"), "Nein");
    EXPECT_EQ(tr("OK"), "Gut");
}

TEST_F(CatalogueRegistry, RegionalLanguageFallsBackToItsBase)
{
    ASSERT_TRUE(add("de", po(entry("Cancel", "Abbrechen") + entry("Save", "Speichern"))));
    ASSERT_TRUE(add("de_AT", po(entry("Save", "Sichern"))));

    cvTrSetLanguage("de_AT");
    EXPECT_EQ(tr("Save"), "Sichern") << "the regional catalogue comes first";
    EXPECT_EQ(tr("Cancel"), "Abbrechen") << "then its base language";
    EXPECT_EQ(tr("Browse"), "Browse");

    cvTrSetLanguage("de_CH");
    EXPECT_EQ(tr("Save"), "Speichern");
    cvTrSetLanguage("de");
    EXPECT_EQ(tr("Save"), "Speichern") << "a base language never borrows from a region";
    cvTrSetLanguage("fr_FR");
    EXPECT_EQ(tr("Save"), "Save");
}

TEST_F(CatalogueRegistry, RegistrationLanguageIsNormalised)
{
    ASSERT_TRUE(add("PT-br.UTF-8", po(entry("Open", "Abrir"))));
    cvTrSetLanguage("pt_BR");
    EXPECT_EQ(tr("Open"), "Abrir");
}

TEST_F(CatalogueRegistry, LanguagesWithoutTranslationReturnTheId)
{
    ASSERT_TRUE(add("de", po(entry("Cancel", "Abbrechen"))));
    for (const char* language : {"C", "POSIX", "", "C.UTF-8"}) {
        cvTrSetLanguage(language);
        EXPECT_EQ(cvTrGetLanguage(), "") << language;
        EXPECT_EQ(tr("Cancel"), "Cancel") << language;
    }
}

TEST_F(CatalogueRegistry, NullDomainOrEmptyIdComesBackUnchanged)
{
    cvTrSetLanguage("de");
    const char* id = "Cancel";
    const char* empty = "";
    EXPECT_EQ(cvTrD(nullptr, id), id);
    EXPECT_EQ(cvTrD(mDomain.c_str(), empty), empty);
    EXPECT_EQ(cvTrD(mDomain.c_str(), nullptr), nullptr);
    EXPECT_EQ(cvTr(nullptr), nullptr);
}

TEST_F(CatalogueRegistry, DefaultDomainServesCvTr)
{
    cvTrSetLanguage("de");
    ASSERT_TRUE(add("de", po(entry("No", "Nein"))));
    cvTrSetDefaultDomain(mDomain);
    EXPECT_STREQ(cvTr("No"), "Nein");
    cvTrSetDefaultDomain(mDomain + ".other");
    EXPECT_STREQ(cvTr("No"), "No");
    cvTrSetDefaultDomain("");
}

TEST_F(CatalogueRegistry, ResetForgetsRegistrationsButKeepsHandedOutTexts)
{
    cvTrSetLanguage("de");
    cvTrSetDefaultDomain(mDomain);
    ASSERT_TRUE(add("de", po(entry("Yes", "Ja"))));
    const char* before = cvTrD(mDomain.c_str(), "Yes");
    ASSERT_STREQ(before, "Ja");

    cvTrReset();
    cvTrSetLanguage("de");
    EXPECT_STREQ(cvTrD(mDomain.c_str(), "Yes"), "Yes");
    EXPECT_STREQ(cvTr("Yes"), "Yes") << "the default domain is forgotten too";
    EXPECT_STREQ(before, "Ja") << "the catalogue itself stays allocated";

    GuiRegisterBuiltinCatalogues();
    EXPECT_STREQ(GuiTr("Cancel"), "Abbrechen");
}

TEST_F(CatalogueRegistry, ResetDetectsTheLanguageAgain)
{
    cvTrSetLanguage("fr");
    cvTrReset();
    EXPECT_EQ(cvTrGetLanguage(), cvTrSystemLanguage());
    GuiRegisterBuiltinCatalogues();
}

TEST_F(CatalogueRegistry, LookupsOnOtherThreadsWhileCataloguesAreAdded)
{
    cvTrSetLanguage("de");
    const guitest::MoBytes bytes = guitest::compileMo(po(entry("Yes", "Ja")));
    ASSERT_TRUE(cvTrAddMoData(mDomain, "de", bytes.data(), static_cast<unsigned>(bytes.size())));
    std::atomic<bool> adding{true};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            while (adding)
                if (std::string(cvTrD(mDomain.c_str(), "Yes")) != "Ja")
                    ++wrong;
        });
    for (int i = 0; i < 200; ++i)
        cvTrAddMoData(mDomain, i % 2 ? "de" : "de_AT", bytes.data(), static_cast<unsigned>(bytes.size()));
    adding = false;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

class CatalogueDirectory : public CatalogueRegistry
{
protected:
    void SetUp() override
    {
        CatalogueRegistry::SetUp();
        ASSERT_TRUE(guitest::compileMoFile(po(entry("Cancel", "Abbrechen") + entry("Save", "Speichern")),
                                           mTree.file("de/LC_MESSAGES/" + mDomain + ".mo")));
        ASSERT_TRUE(guitest::compileMoFile(po(entry("Save", "Sichern")),
                                           mTree.file("de_AT/LC_MESSAGES/" + mDomain + ".mo")));
    }

    testsupport::TempDir mTree;
};

TEST_F(CatalogueDirectory, LoadsBaseAndRegionalCatalogues)
{
    cvTrSetLanguage("de_AT.UTF-8");
    ASSERT_TRUE(cvTrLoadDir(mDomain, mTree.path()));
    EXPECT_EQ(tr("Save"), "Sichern");
    EXPECT_EQ(tr("Cancel"), "Abbrechen");
}

TEST_F(CatalogueDirectory, LoadsWhatExistsOfBaseAndRegion)
{
    cvTrSetLanguage("de_CH");
    EXPECT_TRUE(cvTrLoadDir(mDomain, mTree.path())) << "the base alone counts";
    EXPECT_EQ(tr("Save"), "Speichern");
}

TEST_F(CatalogueDirectory, FailsWithoutLanguageOrCatalogue)
{
    cvTrSetLanguage("C");
    EXPECT_FALSE(cvTrLoadDir(mDomain, mTree.path()));
    cvTrSetLanguage("fr_FR");
    EXPECT_FALSE(cvTrLoadDir(mDomain, mTree.path()));
    cvTrSetLanguage("de");
    EXPECT_FALSE(cvTrLoadDir(mDomain, mTree.file("missing")));
}

} // namespace

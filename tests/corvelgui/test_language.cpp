// Language names: normalisation, and detection from the locale settings of
// the environment as a table (the message locale, then LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG).
#include <gtest/gtest.h>

#include "GuiTr.h"
#include "cvTranslate.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Checks how a language name is reduced to language and country, and how one is picked from the
// process's locale settings. The first table sets a name and reads it back. The second applies a
// message locale and four variables, then compares the detected language. Those settings belong to
// the whole process, so a fixture saves them before a test and restores them afterwards. The last
// test uses the same fixture to follow detection through to translated texts.
struct NormaliseCase
{
    const char* text;
    const char* expected;
};

void PrintTo(const NormaliseCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class LanguageNormalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(LanguageNormalise, KeepsLanguageAndCountryOnly)
{
    cvTrSetLanguage(GetParam().text);
    EXPECT_EQ(cvTrGetLanguage(), GetParam().expected) << GetParam().text;
}

// "De-at.utf8@euro" loses its encoding and modifier, the dash becomes an underscore and the case
// is adjusted, giving "de_AT". Parts after the language are upper-cased, even a script as in
// "zh_HANT_TW".
INSTANTIATE_TEST_SUITE_P(Names, LanguageNormalise,
                         ::testing::Values(NormaliseCase{"de_DE.UTF-8", "de_DE"}, NormaliseCase{"pt-br", "pt_BR"},
                                           NormaliseCase{"EN", "en"}, NormaliseCase{"C.UTF-8", ""},
                                           NormaliseCase{"sr_RS@latin", "sr_RS"}, NormaliseCase{"C", ""},
                                           NormaliseCase{"POSIX", ""}, NormaliseCase{"", ""},
                                           NormaliseCase{".UTF-8", ""}, NormaliseCase{"@euro", ""},
                                           NormaliseCase{"De-at.utf8@euro", "de_AT"},
                                           NormaliseCase{"zh_hant_tw", "zh_HANT_TW"}));

// The order is that of the values columns in the tables below; changing it changes the meaning of
// the rows.
const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// One row: the program's message locale, then the four variables (null: unset).
struct EnvironmentCase
{
    const char* what;
    const char* messagesLocale;
    const char* values[4];
    const char* expected;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os)
{
    *os << c.what;
}

// Saves the four variables and the message locale, and puts them back.
class LocaleEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A null locale only queries. The returned string may be overwritten by a later setlocale,
        // so it is copied; the getenv results are copied for the same reason.
        mSavedLocale = std::setlocale(LC_MESSAGES, nullptr);
        for (int i = 0; i < 4; ++i)
            if (const char* value = std::getenv(kVariables[i]))
                mSaved[i] = value;
    }

    void TearDown() override
    {
        // An empty optional means the variable was unset, which is restored as unset and not as an
        // empty string.
        for (int i = 0; i < 4; ++i)
            set(kVariables[i], mSaved[i] ? mSaved[i]->c_str() : nullptr);
        std::setlocale(LC_MESSAGES, mSavedLocale.c_str());
        // The reset comes after the settings are back, so a language detected later does not stem
        // from this test's values.
        cvTrReset();
        GuiRegisterBuiltinCatalogues();
    }

    static void set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    void apply(const char* messagesLocale, const char* const values[4])
    {
        // setlocale returns null if the system lacks the locale; the assertion then leaves this
        // helper before a variable is changed.
        ASSERT_NE(std::setlocale(LC_MESSAGES, messagesLocale), nullptr) << messagesLocale;
        for (int i = 0; i < 4; ++i)
            set(kVariables[i], values[i]);
    }

    std::string mSavedLocale;
    std::optional<std::string> mSaved[4];
};

// LocaleEnvironment already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LanguageDetection : public LocaleEnvironment, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(LanguageDetection, FollowsTheLocaleSettings)
{
    const EnvironmentCase& c = GetParam();
    apply(c.messagesLocale, c.values);
    // Detection is checked twice: by asking for the system language directly, then through the
    // current language, which is detected lazily once the reset has dropped the earlier one.
    EXPECT_EQ(cvTrSystemLanguage(), c.expected);
    cvTrReset();
    EXPECT_EQ(cvTrGetLanguage(), c.expected) << "detected on first use after a reset";
}

// Most rows use C.UTF-8 as message locale because C and POSIX end detection before the variables
// are read. An empty variable counts as unset: "::fr_CA:de" yields its first non-empty entry, and
// ":::" passes on to the next variable.
const EnvironmentCase kEnvironments[] = {
    {"C message locale ignores LANGUAGE", "C", {"de", nullptr, nullptr, "de_DE.UTF-8"}, ""},
    {"POSIX message locale ignores LANG", "POSIX", {nullptr, nullptr, nullptr, "de_DE.UTF-8"}, ""},
    {"first LANGUAGE entry", "C.UTF-8", {"de_AT:fr", "en_US", nullptr, "en_GB"}, "de_AT"},
    {"empty LANGUAGE entries skipped", "C.UTF-8", {"::fr_CA:de", nullptr, nullptr, nullptr}, "fr_CA"},
    {"empty LANGUAGE falls to LC_ALL", "C.UTF-8", {"", "sr_RS@latin", "de", "de"}, "sr_RS"},
    {"LANGUAGE of separators only", "C.UTF-8", {":::", nullptr, "pt_BR.UTF-8", "de"}, "pt_BR"},
    {"LC_ALL before LC_MESSAGES and LANG", "C.UTF-8", {nullptr, "de_CH.UTF-8", "fr_FR", "en_US"}, "de_CH"},
    {"empty LC_ALL and LC_MESSAGES fall to LANG", "C.UTF-8", {nullptr, "", "", "de_DE.UTF-8"}, "de_DE"},
    {"LANG of the C locale", "C.UTF-8", {nullptr, nullptr, nullptr, "C.UTF-8"}, ""},
    {"nothing set", "C.UTF-8", {nullptr, nullptr, nullptr, nullptr}, ""},
};

INSTANTIATE_TEST_SUITE_P(Environments, LanguageDetection, ::testing::ValuesIn(kEnvironments));

TEST_F(LocaleEnvironment, AustrianUserGetsTheBuiltInGermanTexts)
{
    const char* values[4] = {nullptr, nullptr, nullptr, "de_AT.UTF-8"};
    apply("C.UTF-8", values);
    cvTrReset();
    GuiRegisterBuiltinCatalogues();
    // The language stays de_AT while the text comes from the German catalogue; "Browse" is
    // expected back unchanged.
    EXPECT_STREQ(GuiTr("Cancel"), "Abbrechen");
    EXPECT_STREQ(GuiTr("Browse"), "Browse");
    EXPECT_EQ(cvTrGetLanguage(), "de_AT");
}

} // namespace

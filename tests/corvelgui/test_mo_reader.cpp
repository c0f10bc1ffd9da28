// The .mo reader against catalogues made by GNU msgfmt: plural entries,
// contexts, header charsets, damaged headers and tables, cut-short copies and
// the big-endian twin. Each test registers under its own domain, so the
// process-wide registry never mixes their catalogues.
#include <gtest/gtest.h>

#include "cvTranslate.h"
#include "msgfmt_support.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using guitest::MoBytes;

// The header entry has to come first: it gets the empty id, which msgfmt sorts to the front, and
// it names the charset. The literal is split after \x96 because a hex escape swallows all hex
// digits that follow, and the f's of "ffnen" are hex digits.
const std::string kTwoEntries = guitest::poHeader() +
                                "msgid \"Cancel\"\nmsgstr \"Abbrechen\"\n\n"
                                "msgid \"Open\"\nmsgstr \"\xC3\x96" "ffnen\"\n";

class MoReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // For a parameterised test name() ends in the case's index, such as "/3", so the cases of
        // one test get separate domains too.
        mDomain = std::string("mo.") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // cvTrD takes no language, so the current one has to match the "de" that load() registers
        // under by default.
        cvTrSetLanguage("de");
    }

    bool load(const MoBytes& bytes, const std::string& language = "de")
    {
        return cvTrAddMoData(mDomain, language, bytes.data(), static_cast<unsigned>(bytes.size()));
    }

    // Returns a std::string so that tests compare text; a check on the returned pointer itself has
    // to call cvTrD directly.
    std::string tr(const char* msgid) const { return cvTrD(mDomain.c_str(), msgid); }

    std::string mDomain;
};

TEST_F(MoReader, TranslatesEveryEntryOfACatalogue)
{
    ASSERT_TRUE(load(guitest::compileMo(kTwoEntries)));
    EXPECT_EQ(tr("Cancel"), "Abbrechen");
    EXPECT_EQ(tr("Open"), "\xC3\x96" "ffnen");
    const char* unknown = "Browse";
    // EXPECT_EQ on two const char* compares addresses, so a mere copy of "Browse" would fail here.
    EXPECT_EQ(cvTrD(mDomain.c_str(), unknown), unknown) << "an unknown id comes back as the same pointer";
}

TEST_F(MoReader, PluralEntryAnswersItsSingularWithTheFirstForm)
{
    // msgfmt stores a plural entry as one id, "%d file" NUL "%d files", and joins the translated
    // forms with NUL in the same way. The singular finds "%d Datei" when id and translation both
    // end at their first NUL.
    ASSERT_TRUE(load(guitest::compileMo(guitest::poHeader() +
                                        "msgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                                        "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n")));
    EXPECT_EQ(tr("%d file"), "%d Datei");
    // The plural text is no key of its own, so it comes back as passed.
    EXPECT_EQ(tr("%d files"), "%d files");
}

TEST_F(MoReader, ContextStaysPartOfTheId)
{
    // The same msgid appears with and without a context, so a reader that dropped the context
    // would let one entry replace the other.
    ASSERT_TRUE(load(guitest::compileMo(guitest::poHeader() +
                                        "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"Datei \xC3\xB6" "ffnen\"\n\n"
                                        "msgid \"Open\"\nmsgstr \"Offen\"\n")));
    EXPECT_EQ(tr("Open"), "Offen");
    // The stored id is context, byte 0x04, msgid. The O after \x04 is no hex digit, so the escape
    // ends there and the literal needs no split.
    EXPECT_EQ(tr("menu\x04Open"), "Datei \xC3\xB6" "ffnen");
    EXPECT_EQ(tr("menu"), "menu");
}

struct CharsetCase
{
    const char* contentType;
    bool accepted;
};

// gtest finds this overload by argument-dependent lookup and prints the header text for a failing
// case instead of the struct's raw bytes.
void PrintTo(const CharsetCase& c, std::ostream* os)
{
    *os << c.contentType;
}

class MoHeaderCharset : public MoReader, public ::testing::WithParamInterface<CharsetCase> {};

TEST_P(MoHeaderCharset, OnlyUtf8OrNoCharsetIsAccepted)
{
    const CharsetCase& c = GetParam();
    EXPECT_EQ(load(guitest::compileMo(guitest::poHeader(c.contentType) + "msgid \"Yes\"\nmsgstr \"Ja\"\n")), c.accepted);
    // A refused catalogue must also leave nothing behind, so "Yes" has to come back untranslated.
    EXPECT_EQ(tr("Yes"), c.accepted ? "Ja" : "Yes");
}

// The name is matched without regard to case, with or without the hyphen, and ends at a blank or a
// semicolon. It is compared whole: "utf-8x" fails although it begins with an accepted name. A
// header without a charset passes.
INSTANTIATE_TEST_SUITE_P(Headers, MoHeaderCharset,
                         ::testing::Values(CharsetCase{"text/plain; charset=UTF-8", true},
                                           CharsetCase{"text/plain; charset=UTF-8; format=flowed", true},
                                           CharsetCase{"text/plain; charset=utf8", true},
                                           CharsetCase{"text/plain; charset=Utf-8 ", true},
                                           CharsetCase{"text/plain", true},
                                           CharsetCase{"text/plain; charset=ISO-8859-1", false},
                                           CharsetCase{"text/plain; charset=UTF-16", false},
                                           CharsetCase{"text/plain; charset=utf-8x", false}));

// A damage applied to msgfmt's image of kTwoEntries, and whether the reader
// must still take the catalogue.
struct DamageCase
{
    const char* what;
    // Changes the image in place. It returns void, which the ASSERT macros need, as a failing one
    // leaves the function with a plain return.
    std::function<void(MoBytes&)> damage;
    bool accepted;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.what;
}

// Position of one entry in the translation table. An entry is 8 bytes, the string's length first
// and its file offset 4 bytes further on, so callers add 4 to reach the offset. The table's start
// is read from the header, so this must run before a damage moves it.
size_t translationEntry(const MoBytes& bytes, uint32_t index)
{
    return guitest::getU32(bytes, guitest::kMoTranslationTable) + 8 * index;
}

// Entry 0 is the header, entries 1 and 2 are "Cancel" and "Open" (msgfmt sorts the ids).
const DamageCase kDamages[] = {
    {"wrong magic", [](MoBytes& b) { b[0] ^= 0x01; }, false},
    {"magic of a big-endian file over little-endian words", [](MoBytes& b) { guitest::putU32(b, 0, 0xde120495); },
     false},
    {"major revision 1", [](MoBytes& b) { guitest::putU32(b, guitest::kMoRevision, 0x00010000); }, false},
    {"minor revision 0xffff", [](MoBytes& b) { guitest::putU32(b, guitest::kMoRevision, 0x0000ffff); }, true},
    {"id table starting at the end", [](MoBytes& b) { guitest::putU32(b, guitest::kMoIdTable, uint32_t(b.size())); },
     false},
    {"translation table ending one byte past the end",
     [](MoBytes& b) { guitest::putU32(b, guitest::kMoTranslationTable, uint32_t(b.size() - 3 * 8 + 1)); }, false},
    {"string count whose table size wraps 32 bits",
     [](MoBytes& b) { guitest::putU32(b, guitest::kMoCount, 0x20000000); }, false},
    {"string count of all ones", [](MoBytes& b) { guitest::putU32(b, guitest::kMoCount, 0xffffffff); }, false},
    {"translation offset past the end",
     [](MoBytes& b) { guitest::putU32(b, translationEntry(b, 1) + 4, uint32_t(b.size() + 1)); }, false},
    {"translation one byte longer than the data",
     [](MoBytes& b) {
         // Sets the length of "Open" to size - offset + 1, so the string ends one byte past the
         // data. With 500 bytes and offset 490 the length becomes 11 and the end 501.
         const size_t e = translationEntry(b, 2);
         guitest::putU32(b, e, uint32_t(b.size() - guitest::getU32(b, e + 4) + 1));
     },
     false},
    {"offset plus length wrapping 32 bits",
     [](MoBytes& b) {
         // Offset plus length comes to 0x100000001, which is 1 in 32 bits and would pass a bounds
         // check done in that width. With offset 0x200 the length is 0xfffffe01. The check has to
         // compare without adding, or add in a wider type.
         const size_t e = translationEntry(b, 1);
         guitest::putU32(b, e, 0xffffffff - guitest::getU32(b, e + 4) + 2);
     },
     false},
    {"header naming another charset in place of UTF-8",
     [](MoBytes& b) {
         // Both texts are 13 characters long, so the replacement moves no string and the tables
         // stay valid; the charset is all that can cause the refusal.
         const std::string from = "charset=UTF-8", to = "charset=ASCII";
         const auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
         // Keeps std::copy from writing at end() if the text is not found. It leaves this lambda,
         // not the test that called it.
         ASSERT_NE(at, b.end());
         std::copy(to.begin(), to.end(), at);
     },
     false},
    {"no strings at all", [](MoBytes& b) { guitest::putU32(b, guitest::kMoCount, 0); }, true},
};

class MoDamage : public MoReader, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(MoDamage, IsRejectedWholeOrReadInBounds)
{
    MoBytes bytes = guitest::compileMo(kTwoEntries);
    // The damages write at fixed header positions and table offsets, which an empty image from a
    // failed msgfmt run does not have.
    ASSERT_FALSE(bytes.empty());
    // The table damages aim at exact limits. Three 8-byte entries starting at size - 23 end at
    // size + 1, and a count of 0x20000000 times 8 is 0x100000000, which is 0 in 32 bits.
    GetParam().damage(bytes);
    EXPECT_EQ(load(bytes), GetParam().accepted);
    // Accepted cases get no lookups, since the one with a string count of 0 has nothing to
    // translate.
    if (!GetParam().accepted) {
        EXPECT_EQ(tr("Cancel"), "Cancel") << "a rejected catalogue registers nothing";
        EXPECT_EQ(tr("Open"), "Open");
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, MoDamage, ::testing::ValuesIn(kDamages));

TEST_F(MoReader, EmptyTranslationLeavesTheIdUntranslated)
{
    MoBytes bytes = guitest::compileMo(kTwoEntries);
    ASSERT_FALSE(bytes.empty());
    // Overwrites the length word of "Cancel" with 0 and leaves its offset alone. The entry stays
    // well formed, so the catalogue loads and its neighbour still translates.
    guitest::putU32(bytes, translationEntry(bytes, 1), 0);
    ASSERT_TRUE(load(bytes));
    EXPECT_EQ(tr("Cancel"), "Cancel");
    EXPECT_EQ(tr("Open"), "\xC3\x96" "ffnen");
}

// Every copy cut short before the end of its last string is refused; from
// there on (only the strings' closing NUL bytes missing) it still reads.
TEST_F(MoReader, CutShortCopiesAreRejectedUntilEveryStringFits)
{
    const MoBytes whole = guitest::compileMo(kTwoEntries);
    ASSERT_FALSE(whole.empty());
    const uint32_t count = guitest::getU32(whole, guitest::kMoCount);
    // The furthest end, offset plus length, of the strings in both tables. Lengths leave out the
    // closing NUL, so a file may stop right here and still hold all its text.
    size_t needed = 0;
    for (size_t table : {guitest::getU32(whole, guitest::kMoIdTable), guitest::getU32(whole, guitest::kMoTranslationTable)})
        for (uint32_t i = 0; i < count; ++i)
            needed = std::max<size_t>(needed, guitest::getU32(whole, table + 8 * i) + guitest::getU32(whole, table + 8 * i + 4));
    // Makes sure some cut copies fall between needed and the full size, or the accepting side of
    // the loop would see just the whole file.
    ASSERT_LT(needed, whole.size());
    for (size_t size = 0; size <= whole.size(); ++size) {
        // All sizes share one domain, so the accepted copies are registered over each other, and
        // each has to report success again.
        const bool accepted = cvTrAddMoData(mDomain + ".cut", "de", whole.data(), static_cast<unsigned>(size));
        EXPECT_EQ(accepted, size >= needed) << "cut to " << size << " of " << whole.size() << " bytes";
    }
}

TEST_F(MoReader, NullOrTinyDataIsRejected)
{
    // The magic number as a little-endian file stores it, lowest byte first.
    const unsigned char magic[] = {0xde, 0x12, 0x04, 0x95};
    // The size is plausible, so the refusal has to come from the null pointer itself.
    EXPECT_FALSE(cvTrAddMoData(mDomain, "de", nullptr, 100));
    EXPECT_FALSE(cvTrAddMoData(mDomain, "de", magic, 3));
    EXPECT_FALSE(cvTrAddMoData(mDomain, "de", magic, 4)) << "a magic without its header words";
}

TEST_F(MoReader, BigEndianTwinReadsLikeTheOriginal)
{
    const MoBytes little = guitest::compileMo(guitest::poHeader() +
                                              "msgid \"Cancel\"\nmsgstr \"Abbrechen\"\n\n"
                                              "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\xC3\x96" "ffnen\"\n\n"
                                              "msgid \"%d file\"\nmsgid_plural \"%d files\"\n"
                                              "msgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n");
    ASSERT_FALSE(little.empty());
    const MoBytes big = guitest::byteSwapMo(little);
    // Confirms that the swap took place before the reader is judged on it. The parentheses around
    // MoBytes{...} keep the macro from splitting its arguments at the commas inside the braces.
    ASSERT_EQ(MoBytes(big.begin(), big.begin() + 4), (MoBytes{0x95, 0x04, 0x12, 0xde}));
    ASSERT_TRUE(load(big));
    EXPECT_EQ(tr("Cancel"), "Abbrechen");
    EXPECT_EQ(tr("menu\x04Open"), "\xC3\x96" "ffnen");
    EXPECT_EQ(tr("%d file"), "%d Datei");

    MoBytes revisionOne = big;
    revisionOne[5] = 0x01; // the major revision's low byte, most significant half first
    EXPECT_FALSE(cvTrAddMoData(mDomain + ".rev", "de", revisionOne.data(), static_cast<unsigned>(revisionOne.size())));
}

TEST_F(MoReader, LoadsFromAFileAndRefusesWhatIsNoCatalogue)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(guitest::compileMoFile(kTwoEntries, dir.file("toolkit.mo")));
    EXPECT_TRUE(cvTrAddMoFile(mDomain, "de", dir.file("toolkit.mo")));
    EXPECT_EQ(tr("Cancel"), "Abbrechen");

    dir.write("text.mo", "not a catalogue");
    dir.write("empty.mo", "");
    EXPECT_FALSE(cvTrAddMoFile(mDomain, "de", dir.file("missing.mo")));
    // On Linux a directory can be opened for reading and fails only at the read, so a successful
    // open proves nothing yet.
    EXPECT_FALSE(cvTrAddMoFile(mDomain, "de", dir.path())) << "a directory";
    EXPECT_FALSE(cvTrAddMoFile(mDomain, "de", dir.file("text.mo")));
    EXPECT_FALSE(cvTrAddMoFile(mDomain, "de", dir.file("empty.mo")));
}

} // namespace

/*
 * Tests the verdict on a downloaded map answer that arrives in pieces. Each table case feeds one
 * answer whole, in 3-byte chunks and byte by byte, and expects the same verdict, so the place
 * where a chunk ends must not matter. An empty verdict means the answer is complete; other text is
 * the reason to refuse it. The last test moves a single chunk border across the remark tag,
 * thousands of bytes into the answer.
 */
#include "AnswerCheck.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
const std::string kBody = "  <node id=\"1\" lat=\"47.14\" lon=\"9.52\"/>\n";
const std::string kEnd = "</osm>\n";
const std::string kRemark = "<remark> runtime error: Query timed out </remark>\n";

std::string verdictInChunks(const std::string& answer, size_t chunk)
{
    AnswerCheck check;
    // `chunk` must be above 0, or `at` would never advance. An empty answer is never fed, so its
    // verdict is that of a fresh check.
    for (size_t at = 0; at < answer.size(); at += chunk)
        check.feed(answer.data() + at, std::min(chunk, answer.size() - at));
    return check.verdict();
}

// A body of node lines longer than `bytes`.
std::string filler(size_t bytes)
{
    // A body line has 40 bytes and the loop still adds one when the size equals `bytes`, so the
    // text is strictly longer: filler(4096) gives 103 lines or 4120 bytes.
    std::string text;
    while (text.size() <= bytes)
        text += kBody;
    return text;
}

struct VerdictCase
{
    const char* name;
    std::string answer;
    std::string verdict;
};

void PrintTo(const VerdictCase& c, std::ostream* os)
{
    *os << c.name;
}

class VerdictTable : public ::testing::TestWithParam<VerdictCase>
{
};

TEST_P(VerdictTable, WholeAndInSmallChunks)
{
    const VerdictCase& c = GetParam();
    EXPECT_EQ(verdictInChunks(c.answer, c.answer.size() + 1), c.verdict);
    EXPECT_EQ(verdictInChunks(c.answer, 3), c.verdict);
    EXPECT_EQ(verdictInChunks(c.answer, 1), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    AnswerCheck, VerdictTable,
    ::testing::Values(VerdictCase{"complete", kHead + kBody + kEnd, ""},
                      VerdictCase{"trailing_blanks", kHead + kBody + "</osm>  \r\n\n", ""},
                      VerdictCase{"empty", "", "the answer is empty"},
                      VerdictCase{"html", "<html>busy</html>", "the answer is not an OSM map"},
                      VerdictCase{"osm_after_4096", filler(4096) + kHead + kEnd, "the answer is not an OSM map"},
                      VerdictCase{"remark_early", kHead + kRemark + kBody + kEnd,
                                  "the server reported an incomplete answer (a remark)"},
                      VerdictCase{"remark_after_4096", kHead + filler(5000) + kRemark + kEnd,
                                  "the server reported an incomplete answer (a remark)"},
                      VerdictCase{"cut_before_end", kHead + kBody + "  <node id=\"2\" lat=\"4",
                                  "the answer ends before </osm>"},
                      VerdictCase{"end_marker_cut", kHead + kBody + "</os", "the answer ends before </osm>"},
                      VerdictCase{"text_after_end", kHead + kBody + kEnd + "<osm", "the answer ends before </osm>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerCheck, FindsARemarkSplitAtEveryPositionOfAChunkBorder)
{
    const std::string answer = kHead + filler(6000) + kRemark + kEnd;
    const size_t remarkAt = answer.find("<remark>");
    // The tag has 8 characters. The cuts run from one byte before it to one byte behind it:
    // offsets 1 to 7 split the tag, 0 and 8 fall exactly on its edges.
    for (size_t cut = remarkAt - 1; cut <= remarkAt + 9; ++cut) {
        AnswerCheck check;
        check.feed(answer.data(), cut);
        check.feed(answer.data() + cut, answer.size() - cut);
        EXPECT_EQ(check.verdict(), "the server reported an incomplete answer (a remark)") << "cut at " << cut;
    }
}

} // namespace

// A file larger than the direct pass's window: read from the file, piece by
// piece, it gives exactly the model its whole text gives, also where a
// construct runs on past the window, where end tags are missing and where the
// file is left to libtidy; and a file cut short meanwhile is still an error.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxDirectReader.h"
#include "GpxInputFile.h"
#include "debug_log_capture.h"
#include "gpx_model_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
constexpr size_t kMiB = size_t(1) << 20;

// Points until text is at least bytes long.
void addPoints(std::string* text, size_t bytes, int* count)
{
    while (text->size() < bytes)
    {
        *text += "<trkpt lat=\"47." + std::to_string(*count % 1000) + "\" lon=\"8.2\"><ele>" +
                 std::to_string(*count) + "</ele></trkpt>\n";
        ++*count;
    }
}

// A track of points around middle, at the given offset into the file.
std::string document(size_t offset, const std::string& middle, size_t total)
{
    int count = 0;
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>t</name><trkseg>\n";
    addPoints(&text, offset, &count);
    text += middle;
    addPoints(&text, total, &count);
    return text + "</trkseg></trk></gpx>\n";
}

struct WindowCase
{
    const char* label;
    size_t offset;
    std::string middle;
    bool windowed; // read through the window, not left to the whole text
};

// Constructs of some hundred KiB, which the window holds; constructs longer
// than the window, which leave the file to the reader of the whole text; missing end tags; markup that only libtidy takes.
const WindowCase kCases[] = {
    {"plain points", 0, "", true},
    {"comment within the window", 4 * kMiB - 1000, "<!--" + std::string(kMiB / 4, 'c') + "-->\n", true},
    {"long comment", kMiB, "<!--" + std::string(5 * kMiB, 'c') + "-->\n", false},
    {"long field text", kMiB + 7,
     "<trkpt lat=\"1\" lon=\"2\"><desc>" + std::string(5 * kMiB, 'd') + "</desc></trkpt>\n", false},
    {"long blank field text", 2 * kMiB - 3,
     "<trkpt lat=\"1\" lon=\"2\"><desc>a" + std::string(5 * kMiB, ' ') + "b</desc></trkpt>\n", false},
    {"long section", 3 * kMiB,
     "<trkpt lat=\"1\" lon=\"2\"><cmt><![CDATA[" + std::string(5 * kMiB, 's') + "]]></cmt></trkpt>\n", false},
    {"long attribute", 5 * kMiB, "<trkpt lat=\"1\" lon=\"2\" x=\"" + std::string(5 * kMiB, 'a') + "\"/>\n", false},
    {"long blanks", 4 * kMiB - 100, std::string(5 * kMiB, '\n'), false},
    {"missing end tags", 6 * kMiB, "<trkpt lat=\"3\" lon=\"4\"><ele>5</trkpt>\n<trkpt lat=\"5\" lon=\"6\">\n", true},
    {"missing field end tag", 4 * kMiB + 1, "<trkpt lat=\"3\" lon=\"4\"><name>n\n", true},
    {"markup for libtidy", 5 * kMiB, "<trkpt lat=\"3\" lon=\"4\" <ele>5</ele></trkpt>\n", false},
};

class ReaderWindow : public testing::TestWithParam<WindowCase>
{
};

TEST_P(ReaderWindow, FileReadsAsItsWholeText)
{
    const WindowCase& c = GetParam();
    const std::string text = document(c.offset, c.middle, 9 * kMiB);
    testsupport::TempDir dir;
    dir.write("big.gpx", text);
    const std::unique_ptr<Gpx> fromFile(AnalyzeXmlFile(dir.file("big.gpx").c_str()));
    const std::unique_ptr<Gpx> fromText(AnalyzeXmlBuf(text.c_str()));
    ASSERT_TRUE(fromFile) << c.label;
    ASSERT_TRUE(fromText) << c.label;
    const std::string model = GpxModelText(fromFile.get());
    EXPECT_EQ(fromFile->getTrackCount(), 1) << c.label;
    EXPECT_GT(model.size(), kMiB) << c.label;
    EXPECT_EQ(model, GpxModelText(fromText.get())) << c.label;

    GpxInputFile input;
    ASSERT_EQ(input.open(dir.file("big.gpx").c_str()), "");
    bool handled = false;
    bool repaired = false;
    std::string problem;
    const std::unique_ptr<Gpx> windowed(GpxReadDirectFile(&input, &handled, &repaired, &problem));
    EXPECT_EQ(handled, c.windowed) << c.label;
    EXPECT_EQ(problem, "") << c.label;
    if (handled)
    {
        EXPECT_EQ(GpxModelText(windowed.get()), model) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReaderWindow, testing::ValuesIn(kCases));

TEST(ReaderWindowInput, FileCutShortWhileReadIsAnError)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("cut.gpx");
    const std::string text = document(0, "", 12 * kMiB);
    dir.write("cut.gpx", text);
    GpxInputFile input;
    ASSERT_EQ(input.open(path.c_str()), "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(text.size() / 2)), 0);
    bool handled = true;
    bool repaired = true;
    std::string problem;
    const std::unique_ptr<Gpx> gpx(GpxReadDirectFile(&input, &handled, &repaired, &problem));
    EXPECT_FALSE(gpx);
    EXPECT_FALSE(handled);
    EXPECT_EQ(problem, "The file became shorter while it was read");
}

TEST(ReaderWindowInput, FileGrowingWhileReadIsReadAtItsFirstSize)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("grows.gpx");
    const std::string text = document(0, "", 12 * kMiB);
    dir.write("grows.gpx", text);
    GpxInputFile input;
    ASSERT_EQ(input.open(path.c_str()), "");
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "<wpt lat=\"1\" lon=\"1\"/>", 22), 22);
    close(fd);
    bool handled = false;
    bool repaired = true;
    std::string problem;
    const std::unique_ptr<Gpx> gpx(GpxReadDirectFile(&input, &handled, &repaired, &problem));
    ASSERT_TRUE(handled);
    EXPECT_FALSE(repaired);
    EXPECT_EQ(problem, "");
    const std::unique_ptr<Gpx> fromText(AnalyzeXmlBuf(text.c_str()));
    EXPECT_EQ(GpxModelText(gpx.get()), GpxModelText(fromText.get()));
}
} // namespace

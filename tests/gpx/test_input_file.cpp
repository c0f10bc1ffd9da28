// The file input of the reader: a file is read at the size it had when it was
// opened, and a file that another program cuts short meanwhile gives an error
// line and no document, never a signal.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxInputFile.h"
#include "debug_log_capture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
std::string pointsDocument(int points)
{
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>t</name><trkseg>\n";
    for (int i = 0; i < points; ++i)
        text += "<trkpt lat=\"47.1\" lon=\"8.2\"><ele>" + std::to_string(i) + "</ele></trkpt>\n";
    return text + "</trkseg></trk></gpx>\n";
}
} // namespace

TEST(GpxInputFile, FileCutShortAfterOpeningIsAnError)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("cut.gpx");
    const std::string text = pointsDocument(2000);
    dir.write("cut.gpx", text);
    GpxInputFile input;
    ASSERT_EQ(input.open(path.c_str()), "");
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(text.size() / 2)), 0);
    EXPECT_EQ(input.read(), "The file became shorter while it was read");
    EXPECT_EQ(input.size(), 0u);
}

TEST(GpxInputFile, FileGrowingAfterOpeningIsReadAtItsFirstSize)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("grows.gpx");
    const std::string text = pointsDocument(10);
    dir.write("grows.gpx", text);
    GpxInputFile input;
    ASSERT_EQ(input.open(path.c_str()), "");
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "<!-- more -->", 13), 13);
    close(fd);
    EXPECT_EQ(input.read(), "");
    EXPECT_EQ(std::string(input.data(), input.size()), text);
}

TEST(GpxInputFile, EmptyFileReadsAsNoBytes)
{
    testsupport::TempDir dir;
    dir.write("empty.gpx", "");
    GpxInputFile input;
    EXPECT_EQ(input.load(dir.file("empty.gpx").c_str()), "");
    EXPECT_EQ(input.size(), 0u);
}

// Another thread cuts the file short and writes it again while the reader
// reads it over and over: every reading gives a document (of the file as it
// was at that moment) or an error line, and the process lives on.
TEST(GpxInputFile, ReaderSurvivesAFileCutShortUnderneath)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("flips.gpx");
    const std::string text = pointsDocument(20000);
    dir.write("flips.gpx", text);
    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        while (!stop)
        {
            if (ftruncate(fd, 64) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
                break;
        }
        close(fd);
    });
    for (int i = 0; i < 20; ++i)
    {
        testsupport::DebugLogCapture capture;
        const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(path.c_str()));
        if (!gpx)
        {
            EXPECT_NE(capture.text().find("error: "), std::string::npos) << capture.text();
        }
    }
    stop = true;
    cutter.join();
}

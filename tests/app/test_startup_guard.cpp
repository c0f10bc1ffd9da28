// The entry point's guard: standard exceptions and the toolkit's own failure
// record both end in "Rovanta initialization failed: " and status 1.
#include "StartupSequence.h"

#include "GuiEngine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(StartupGuard, NormalEndKeepsItsStatus)
{
    // Covers both values of the first argument and a zero and a nonzero status, so a guard that
    // returned a constant would fail.
    EXPECT_EQ(runGuarded(false, [] { return 0; }), 0);
    EXPECT_EQ(runGuarded(true, [] { return 1; }), 1);
}

TEST(StartupGuard, StandardExceptionIsReportedWithItsMessage)
{
    testing::internal::CaptureStderr();
    // The return type is spelled out because a body that only throws would be deduced as void, and
    // the guard needs a status.
    const int status = runGuarded(false, []() -> int { throw std::runtime_error("Could not create main window"); });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Rovanta initialization failed: Could not create main window\n");
}

TEST(StartupGuard, ToolkitFailureIsReportedNotTerminated)
{
    testing::internal::CaptureStderr();
    // GuiEngine::Error is thrown with the value 0, and the expected message is a fixed sentence
    // instead of a text carried by the exception.
    const int status = runGuarded(false, []() -> int { throw GuiEngine::Error{0}; });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Rovanta initialization failed: The GUI toolkit could not be initialized\n");
}

} // namespace

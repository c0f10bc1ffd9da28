// DebugLogCapture: sends the debug log to a temporary file for the life of the
// object and gives back what was written; the previous stream and filter return
// when it goes.
#pragma once

#include "cvDebug.h"

#include <cstdio>
#include <string>

namespace testsupport {

class DebugLogCapture
{
public:
    DebugLogCapture() : mFile(tmpfile()), mOldOut(corvel_debug_out), mOldFilter(corvel_debug_filter)
    {
        cvSetDebugOut(mFile);
    }
    ~DebugLogCapture()
    {
        cvSetDebugOut(mOldOut);
        cvSetDebugFilter(mOldFilter);
        if (mFile)
            fclose(mFile);
    }
    DebugLogCapture(const DebugLogCapture&) = delete;
    DebugLogCapture& operator=(const DebugLogCapture&) = delete;

    std::string text() const
    {
        std::string all;
        if (!mFile)
            return all;
        fflush(mFile);
        rewind(mFile);
        char chunk[512];
        size_t got = 0;
        while ((got = fread(chunk, 1, sizeof chunk, mFile)) > 0)
            all.append(chunk, got);
        return all;
    }

private:
    FILE* mFile;
    FILE* mOldOut;
    int mOldFilter;
};

// The log lines written while `action` runs.
template <typename Action> std::string logOf(Action action)
{
    DebugLogCapture capture;
    action();
    return capture.text();
}

} // namespace testsupport

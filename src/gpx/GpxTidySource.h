// The input libtidy parses, from memory, with the two bounds that hold it in
// check from outside: a stack guard (libtidy's parser descends once per
// nesting level, and some hundred thousand levels overflow the stack) and a
// time fuse for costs that the work bound of GpxLimits.h does not foresee,
// counted in processor time so that a busy machine does not refuse what an
// idle one reads. When either runs out the input ends early and the caller
// refuses the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tidy/tidy.h>

class GpxTidySource {
public:
    // Reads size bytes of data; stackBase is the frame address of the
    // function that calls libtidy, seconds the processor time libtidy may take.
    GpxTidySource(const char* data, size_t size, uintptr_t stackBase, double seconds);
    GpxTidySource(const GpxTidySource&) = delete;
    GpxTidySource& operator=(const GpxTidySource&) = delete;

    TidyInputSource* get() { return &mSource; }
    // Whether the input was cut short because libtidy went too deep, or took too long.
    bool tooDeep() const { return mTooDeep; }
    bool outOfTime() const { return mOutOfTime; }

    // The stack libtidy may use below the reader: what the system grants the
    // thread, less a reserve for the program above the reader and for libtidy's
    // own deepest calls.
    static size_t stackBudget();

private:
    static int getByte(void* data);
    static void ungetByte(void* data, byte value);
    static Bool atEnd(void* data);
    int next();
    bool stopped() const { return mTooDeep || mOutOfTime; }

    TidyInputSource mSource;
    const unsigned char* mData;
    const unsigned char* mEnd;
    uintptr_t mStackBase;
    size_t mStackBudget;
    double mDeadline; // in seconds of the thread's processor time
    unsigned mUntilClock = 0;
    bool mTooDeep = false;
    bool mOutOfTime = false;
    std::vector<unsigned char> mPushedBack;
};

/*
 * Feeds libtidy a memory buffer byte by byte through three callbacks, each of which gets this
 * object back as its data pointer. A read takes pushed-back bytes first, then checks the stack and
 * time bounds, then advances through the buffer. A bound that runs out sets a flag that is not
 * cleared again, and from then on the buffer reads as ended. To libtidy this looks like an
 * ordinary end of input, so the caller has to ask tooDeep() and outOfTime() after parsing.
 */
#include "GpxTidySource.h"

#include <sys/resource.h>
#include <time.h>

namespace {
// The clock is read once per this many bytes; libtidy handles them in far less
// time than the budget's granularity.
constexpr unsigned kBytesPerClockReading = 4096;
constexpr size_t kStackReserve = size_t(2) << 20;
constexpr size_t kStackDefault = size_t(8) << 20;
constexpr size_t kStackMost = size_t(256) << 20;

double processorSeconds()
{
    struct timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
} // namespace

size_t GpxTidySource::stackBudget()
{
    struct rlimit limit = {};
    size_t stack = kStackDefault;
    // An unlimited or unreadable limit keeps the 8 MiB default.
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        stack = static_cast<size_t>(limit.rlim_cur);
    if (stack > kStackMost)
        stack = kStackMost;
    // A limit of 8 MiB leaves 6 MiB. At 4 MiB or less half is taken, so 1 MiB gives 512 KiB, where
    // subtracting the reserve would wrap below zero.
    return stack > 2 * kStackReserve ? stack - kStackReserve : stack / 2;
}

// The deadline counts from construction on the calling thread's own clock, so the object must be
// built on the thread that parses.
GpxTidySource::GpxTidySource(const char* data, size_t size, uintptr_t stackBase, double seconds)
    : mData(reinterpret_cast<const unsigned char*>(data)), mEnd(mData + size), mStackBase(stackBase),
      mStackBudget(stackBudget()), mDeadline(processorSeconds() + seconds)
{
    tidyInitSource(&mSource, this, &GpxTidySource::getByte, &GpxTidySource::ungetByte, &GpxTidySource::atEnd);
}

int GpxTidySource::next()
{
    // The last byte pushed back is the first returned, even after a bound has run out.
    if (!mPushedBack.empty()) {
        const unsigned char value = mPushedBack.back();
        mPushedBack.pop_back();
        return value;
    }
    if (stopped() || mData == mEnd)
        return static_cast<int>(EndOfStream);
    // The stack grows downwards: the distance from the reader's frame is what
    // libtidy's recursion has used so far.
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    // The first comparison keeps the unsigned subtraction from wrapping when this frame is not
    // below the base.
    if (here < mStackBase && mStackBase - here > mStackBudget) {
        mTooDeep = true;
        return static_cast<int>(EndOfStream);
    }
    // The counter starts at 0, so the first byte reads the clock; the next 4096 skip it.
    if (mUntilClock-- == 0) {
        mUntilClock = kBytesPerClockReading;
        if (processorSeconds() > mDeadline) {
            mOutOfTime = true;
            return static_cast<int>(EndOfStream);
        }
    }
    return *mData++;
}

int GpxTidySource::getByte(void* data)
{
    return static_cast<GpxTidySource*>(data)->next();
}

void GpxTidySource::ungetByte(void* data, byte value)
{
    static_cast<GpxTidySource*>(data)->mPushedBack.push_back(value);
}

Bool GpxTidySource::atEnd(void* data)
{
    const GpxTidySource* source = static_cast<GpxTidySource*>(data);
    if (!source->mPushedBack.empty())
        return no;
    return source->stopped() || source->mData == source->mEnd ? yes : no;
}

// The input libtidy parses, from a file or from text, with a guard against
// libtidy's recursion: its parser descends once per nesting level, and a few
// hundred thousand levels overflow the stack. When libtidy has used more than
// kGpxTidyStackBudget bytes of stack below the reader, the input ends early.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <tidy/tidy.h>

// A thousand levels (the nesting limit) take well under a tenth of this.
constexpr size_t kGpxTidyStackBudget = 1u << 20;

class GpxTidySource
{
public:
    // Reads the file (which the caller opened and still owns) or the text;
    // stackBase is the frame address of the function that calls libtidy.
    GpxTidySource(FILE* file, const char* text, uintptr_t stackBase);
    GpxTidySource(const GpxTidySource&) = delete;
    GpxTidySource& operator=(const GpxTidySource&) = delete;

    TidyInputSource* get() { return &mSource; }
    // Whether the input was cut short because libtidy went too deep.
    bool tooDeep() const { return mTooDeep; }

private:
    static int getByte(void* data);
    static void ungetByte(void* data, byte value);
    static Bool atEnd(void* data);
    int next();

    TidyInputSource mSource;
    FILE* mFile;
    const unsigned char* mText;
    uintptr_t mStackBase;
    bool mTooDeep = false;
    std::vector<unsigned char> mPushedBack;
    unsigned char mChunk[1 << 16];
    size_t mChunkSize = 0;
    size_t mChunkPos = 0;
};

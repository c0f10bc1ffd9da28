#include "GpxTidySource.h"

GpxTidySource::GpxTidySource(FILE* file, const char* text, uintptr_t stackBase)
    : mFile(file), mText(reinterpret_cast<const unsigned char*>(text)), mStackBase(stackBase)
{
    tidyInitSource(&mSource, this, &GpxTidySource::getByte, &GpxTidySource::ungetByte, &GpxTidySource::atEnd);
}

int GpxTidySource::next()
{
    if (!mPushedBack.empty())
    {
        const unsigned char value = mPushedBack.back();
        mPushedBack.pop_back();
        return value;
    }
    if (mTooDeep)
        return static_cast<int>(EndOfStream);
    // The stack grows downwards: the distance from the reader's frame is what
    // libtidy's recursion has used so far.
    const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (here < mStackBase && mStackBase - here > kGpxTidyStackBudget)
    {
        mTooDeep = true;
        return static_cast<int>(EndOfStream);
    }
    if (mText)
    {
        if (!*mText)
            return static_cast<int>(EndOfStream);
        return *mText++;
    }
    if (mChunkPos == mChunkSize)
    {
        mChunkSize = mFile ? fread(mChunk, 1, sizeof mChunk, mFile) : 0;
        mChunkPos = 0;
        if (mChunkSize == 0)
            return static_cast<int>(EndOfStream);
    }
    return mChunk[mChunkPos++];
}

int GpxTidySource::getByte(void* data) { return static_cast<GpxTidySource*>(data)->next(); }

void GpxTidySource::ungetByte(void* data, byte value)
{
    static_cast<GpxTidySource*>(data)->mPushedBack.push_back(value);
}

Bool GpxTidySource::atEnd(void* data)
{
    GpxTidySource* source = static_cast<GpxTidySource*>(data);
    if (!source->mPushedBack.empty())
        return no;
    if (source->mTooDeep)
        return yes;
    if (source->mText)
        return *source->mText ? no : yes;
    if (source->mChunkPos < source->mChunkSize)
        return no;
    if (!source->mFile)
        return yes;
    source->mChunkSize = fread(source->mChunk, 1, sizeof source->mChunk, source->mFile);
    source->mChunkPos = 0;
    return source->mChunkSize == 0 ? yes : no;
}

// The partial file a download writes before it becomes the map: created
// afresh beside the destination (an old one removed first, a link planted
// there removed rather than followed, and never opened through), every write
// checked, flushed to the disk before the rename and the folder after it.
// Removed again unless it was moved into place.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

class PartFile
{
public:
    explicit PartFile(std::string path) : mPath(std::move(path)) {}
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const std::string& path() const { return mPath; }
    bool create();
    // All bytes or false; error() then says why.
    bool write(const char* data, size_t size);
    // Flushes the content to the disk and closes the file.
    bool finish();
    // Renames the finished file to `destination` (replacing it) and flushes
    // the folder, so the new name survives a crash.
    bool moveTo(const std::string& destination);
    // The system's message for the last failure.
    const std::string& error() const { return mError; }

private:
    bool fail();

    std::string mPath;
    int mFd = -1;
    bool mMoved = false;
    std::string mError;
};

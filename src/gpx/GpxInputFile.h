// A GPX file read into memory: only a regular file (a device or a pipe would
// be read for ever) of at most kGpxMaxFileSize bytes, read at the size it had
// when opened. The bytes are copied with read() rather than mapped, so a file
// cut short by another program meanwhile gives an error, not a bus error on
// the missing pages. The buffer is not heap and goes back to the system as
// soon as the reader is done. A reader that takes the file piece by piece
// reads it with readAt() instead, and needs no whole buffer.
#pragma once

#include <cstddef>
#include <string>

class GpxInputFile {
public:
    GpxInputFile() = default;
    ~GpxInputFile();
    GpxInputFile(const GpxInputFile&) = delete;
    GpxInputFile& operator=(const GpxInputFile&) = delete;

    // open() then read(): empty when the whole file is in memory, else why
    // it is not read.
    std::string load(const char* filename);
    // Opens the file and takes its size; empty when it may be read.
    std::string open(const char* filename);
    // Reads the size taken by open(); empty when all of it came.
    std::string read();
    // Reads count bytes at offset into out, all within the size taken by
    // open(); empty when all of them came.
    std::string readAt(size_t offset, char* out, size_t count);

    // The size taken by open().
    size_t fileSize() const { return mFileSize; }

    const char* data() const { return mData; }
    size_t size() const { return mSize; }

private:
    void closeFile();

    const char* mData = "";
    size_t mSize = 0;
    size_t mFileSize = 0; // as open() found it
    void* mBuffer = nullptr;
    int mFd = -1;
};

// A GPX file mapped into memory for reading: only a regular file (a device or
// a pipe would be read for ever) of at most kGpxMaxFileSize bytes. The mapping
// is not heap and goes back to the system as soon as the reader is done.
#pragma once

#include <cstddef>
#include <string>

class GpxInputFile
{
public:
    GpxInputFile() = default;
    ~GpxInputFile();
    GpxInputFile(const GpxInputFile&) = delete;
    GpxInputFile& operator=(const GpxInputFile&) = delete;

    // Empty when the file is mapped, else why it is not read.
    std::string open(const char* filename);
    const char* data() const { return mData; }
    size_t size() const { return mSize; }

private:
    const char* mData = "";
    size_t mSize = 0;
    void* mMapping = nullptr;
};

// Where a map's bytes come from. A source is opened once (a file at the size
// it had then, or bytes in memory) and hands out a fresh stream from its first
// byte for each pass over the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A stream of bytes. read() throws std::runtime_error with the reason when
// the bytes cannot be had; 0 means the end.
class OsmInput
{
public:
    virtual ~OsmInput() = default;
    virtual size_t read(char* buffer, size_t size) = 0;
    // Exactly `size` bytes, else std::runtime_error `early`.
    void readExactly(char* buffer, size_t size, const char* early);
    // Passes over `size` bytes (the same errors as read()).
    virtual void skip(uint64_t size);
};

class OsmSource
{
public:
    virtual ~OsmSource() = default;
    // Bytes in the source: the file's size when it was opened.
    virtual uint64_t size() const = 0;
    virtual std::unique_ptr<OsmInput> open() const = 0;
    // The first bytes (fewer for a shorter source), to tell the format by.
    std::string head(size_t count) const;
};

// A regular file. The stream stops at the size the file had when opened, so
// a growing file is not read forever; one that became shorter is an error.
class OsmFileSource : public OsmSource
{
public:
    // Throws std::runtime_error ("not a regular file") for anything else;
    // `opened` is false when the file cannot be opened or examined at all.
    OsmFileSource(const std::string& path, bool& opened);
    ~OsmFileSource() override;
    OsmFileSource(const OsmFileSource&) = delete;
    OsmFileSource& operator=(const OsmFileSource&) = delete;

    uint64_t size() const override { return mSize; }
    std::unique_ptr<OsmInput> open() const override;

private:
    int mFd = -1;
    uint64_t mSize = 0;
};

class OsmMemorySource : public OsmSource
{
public:
    explicit OsmMemorySource(std::string_view bytes) : mBytes(bytes) {}
    uint64_t size() const override { return mBytes.size(); }
    std::unique_ptr<OsmInput> open() const override;

private:
    std::string_view mBytes;
};

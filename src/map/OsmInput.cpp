/*
 * Serves a map's bytes from a file or from memory. A source's open() makes a new stream with its
 * own position, so one pass over the map does not disturb another. The streams borrow the source's
 * descriptor or bytes and must not be used after these are gone.
 */
#include "OsmInput.h"

#include "OsmText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

class FileInput : public OsmInput
{
public:
    FileInput(int fd, uint64_t size) : mFd(fd), mLeft(size) {}

    size_t read(char* buffer, size_t size) override
    {
        // Asked first, because further down a pread that returns 0 means the file shrank.
        if (mLeft == 0)
            return 0;
        for (;;) {
            // pread leaves the descriptor's own offset alone, so several streams can share it.
            const ssize_t got = ::pread(mFd, buffer, std::min<uint64_t>(size, mLeft), mOffset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw std::runtime_error(std::string(osmTr("read error: ")) + std::strerror(errno));
            if (got == 0)
                throw std::runtime_error(osmTr("the file became shorter while it was read"));
            mOffset += got;
            mLeft -= static_cast<uint64_t>(got);
            return static_cast<size_t>(got);
        }
    }

    // Only moves the position; a file that became shorter is noticed by the next read().
    void skip(uint64_t size) override
    {
        const uint64_t step = std::min(size, mLeft);
        mOffset += static_cast<off_t>(step);
        mLeft -= step;
    }

private:
    int mFd;
    off_t mOffset = 0;
    uint64_t mLeft;
};

class MemoryInput : public OsmInput
{
public:
    explicit MemoryInput(std::string_view bytes) : mBytes(bytes) {}

    size_t read(char* buffer, size_t size) override
    {
        const size_t n = std::min(size, mBytes.size());
        std::memcpy(buffer, mBytes.data(), n);
        mBytes.remove_prefix(n);
        return n;
    }

    void skip(uint64_t size) override { mBytes.remove_prefix(std::min<uint64_t>(size, mBytes.size())); }

private:
    std::string_view mBytes;
};

} // namespace

void OsmInput::readExactly(char* buffer, size_t size, const char* early)
{
    for (size_t have = 0; have < size;) {
        const size_t got = read(buffer + have, size - have);
        if (got == 0)
            throw std::runtime_error(early);
        have += got;
    }
}

// For streams without a quicker way, such as the decompressing ones: reads and discards. Reaching
// the end early is not an error.
void OsmInput::skip(uint64_t size)
{
    char buffer[4096];
    while (size > 0) {
        const size_t got = read(buffer, std::min<uint64_t>(size, sizeof buffer));
        if (got == 0)
            return;
        size -= got;
    }
}

std::string OsmSource::head(size_t count) const
{
    std::string bytes(count, '\0');
    const std::unique_ptr<OsmInput> in = open();
    size_t have = 0;
    // read() may return fewer bytes than asked for, so only a 0 shows that the source is short.
    while (have < count) {
        const size_t got = in->read(bytes.data() + have, count - have);
        if (got == 0)
            break;
        have += got;
    }
    bytes.resize(have);
    return bytes;
}

// Non-blocking, so opening a FIFO without a writer cannot stall the viewer;
// only regular files are read, where the flag changes nothing.
OsmFileSource::OsmFileSource(const std::string& path, bool& opened)
    : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
    struct stat info {};
    // fstat examines the open descriptor, so the answer holds for the very file that is read. If
    // it fails, mFd stays set and the destructor closes it.
    opened = mFd >= 0 && ::fstat(mFd, &info) == 0;
    if (!opened)
        return;
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (!S_ISREG(info.st_mode)) {
        ::close(mFd);
        mFd = -1;
        throw std::runtime_error(osmTr("not a regular file"));
    }
    mSize = static_cast<uint64_t>(info.st_size);
}

OsmFileSource::~OsmFileSource()
{
    if (mFd >= 0)
        ::close(mFd);
}

std::unique_ptr<OsmInput> OsmFileSource::open() const
{
    return std::make_unique<FileInput>(mFd, mSize);
}

std::unique_ptr<OsmInput> OsmMemorySource::open() const
{
    return std::make_unique<MemoryInput>(mBytes);
}

/*
 * Brings a regular file into memory whole, or hands out byte ranges of it on request. open() fixes
 * the size that both ways then keep to. read() is one readAt() over that size into an anonymous
 * mapping and closes the descriptor when done, while a caller of readAt() keeps it open until the
 * destructor. Errors travel as text, and an empty string means success.
 */
#include "GpxInputFile.h"

#include "GpxLimits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

GpxInputFile::~GpxInputFile()
{
    closeFile();
    if (mBuffer)
        munmap(mBuffer, mFileSize);
}

void GpxInputFile::closeFile()
{
    if (mFd >= 0)
        close(mFd);
    // With -1 a second call does nothing, which matters because read() closes early and the
    // destructor closes again.
    mFd = -1;
}

std::string GpxInputFile::load(const char* filename)
{
    const std::string problem = open(filename);
    return problem.empty() ? read() : problem;
}

std::string GpxInputFile::open(const char* filename)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before fstat() can
    // refuse it.
    mFd = ::open(filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (mFd < 0)
        return std::string("Cannot open the file (") + std::strerror(errno) + ")";
    struct stat info = {};
    std::string problem;
    if (fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode))
        problem = "Not a regular file";
    else if (static_cast<unsigned long long>(info.st_size) > kGpxMaxFileSize)
        problem = "File larger than " + std::to_string(kGpxMaxFileSize >> 20) + " MiB";
    else
        mFileSize = static_cast<size_t>(info.st_size);
    if (!problem.empty())
        closeFile();
    return problem;
}

std::string GpxInputFile::read()
{
    // mmap() refuses a length of zero, so an empty file gets no buffer and data() stays the empty
    // literal.
    if (mFd < 0 || mFileSize == 0) {
        closeFile();
        return std::string();
    }
    // In huge pages where the system has them: faulting in a large file's
    // worth of small pages while read() fills them costs more than the copy.
    void* buffer = mmap(nullptr, mFileSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (buffer != MAP_FAILED)
        madvise(buffer, mFileSize, MADV_HUGEPAGE);
    if (buffer == MAP_FAILED) {
        closeFile();
        return "Out of memory";
    }
    mBuffer = buffer;
    char* out = static_cast<char*>(buffer);
    const std::string problem = readAt(0, out, mFileSize);
    closeFile();
    if (!problem.empty())
        return problem;
    mData = out;
    mSize = mFileSize;
    return problem;
}

std::string GpxInputFile::readAt(size_t offset, char* out, size_t count)
{
    // Subtracting after the offset check cannot wrap, whereas offset + count could.
    if (mFd < 0 || offset > mFileSize || count > mFileSize - offset)
        return "Cannot read the file (outside the size it had when opened)";
    size_t done = 0;
    while (done < count) {
        // pread() may deliver less than asked, so the loop goes on from done; a call interrupted
        // by a signal is repeated.
        const ssize_t got = pread(mFd, out + done, count - done, static_cast<off_t>(offset + done));
        if (got > 0)
            done += static_cast<size_t>(got);
        else if (got == 0)
            return "The file became shorter while it was read";
        else if (errno != EINTR)
            return std::string("Cannot read the file (") + std::strerror(errno) + ")";
    }
    return std::string();
}

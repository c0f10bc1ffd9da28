/*
 * Maps a regular file read-only into memory and unmaps it on destruction; open returns an empty
 * string on success, otherwise the problem as text.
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
    if (mMapping)
        munmap(mMapping, mSize);
}

std::string GpxInputFile::open(const char* filename)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging before fstat can refuse
    // it.
    const int fd = ::open(filename, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string("Cannot open the file (") + std::strerror(errno) + ")";
    struct stat info = {};
    std::string problem;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        problem = "Not a regular file";
    else if (static_cast<unsigned long long>(info.st_size) > kGpxMaxFileSize)
        problem = "File larger than " + std::to_string(kGpxMaxFileSize >> 20) + " MiB";
    else if (info.st_size > 0)
    {
        // mmap rejects a length of zero, so an empty file skips this and succeeds without a
        // mapping.
        void* mapping = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping == MAP_FAILED)
            problem = std::string("Cannot map the file (") + std::strerror(errno) + ")";
        else
        {
            mMapping = mapping;
            mData = static_cast<const char*>(mapping);
            mSize = static_cast<size_t>(info.st_size);
            madvise(mapping, mSize, MADV_SEQUENTIAL);
        }
    }
    // The mapping outlives the descriptor.
    close(fd);
    return problem;
}

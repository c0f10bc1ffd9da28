/*
 * Writes a file under a temporary name and renames it into place, in the order create, write,
 * finish, moveTo. A failing step stores the errno text through fail and returns false. The
 * destructor reads mFd, mMoved and mPath to decide what is left to close or delete.
 */
#include "PartFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool syncFolderOf(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    // close may change errno, and the caller's fail() reports the fsync error from it.
    errno = saved;
    return synced;
}

} // namespace

PartFile::~PartFile()
{
    if (mFd >= 0)
        ::close(mFd);
    if (!mMoved && !mPath.empty())
        ::unlink(mPath.c_str());
}

bool PartFile::fail()
{
    mError = std::strerror(errno);
    return false;
}

bool PartFile::create()
{
    // unlink removes a link itself, never what it points to; O_EXCL and
    // O_NOFOLLOW refuse whatever appears at the name in between.
    if (::unlink(mPath.c_str()) != 0 && errno != ENOENT)
        return fail();
    mFd = ::open(mPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (mFd < 0) {
        // Nothing of ours to remove: the name may now belong to someone else.
        const int saved = errno;
        // An empty path tells the destructor to unlink nothing.
        mPath.clear();
        errno = saved;
        return fail();
    }
    return true;
}

bool PartFile::write(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(mFd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail();
        }
        // write may accept only part of the data, so the loop goes on with the rest.
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool PartFile::finish()
{
    const bool synced = ::fsync(mFd) == 0;
    const int saved = errno;
    const bool closed = ::close(mFd) == 0;
    // The descriptor is gone even if close failed; the destructor must not close it again.
    mFd = -1;
    if (!synced)
        errno = saved;
    return (synced && closed) || fail();
}

bool PartFile::moveTo(const std::string& destination)
{
    if (::rename(mPath.c_str(), destination.c_str()) != 0)
        return fail();
    // Set before the folder is flushed: even if that fails, mPath no longer names our file.
    mMoved = true;
    return syncFolderOf(destination) || fail();
}

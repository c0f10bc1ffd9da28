/*
 * Helpers for starting the program: they find its directories, send the log to a file and hold
 * libcurl's global state. Paths travel as UTF-8 strings, and one with a NUL byte is neither opened
 * nor matched as a log. fileNamedByLog has to be asked before reopen, since reopen in a 'w' mode
 * empties the file it is given. Once standard error is redirected, the lines that
 * DeploymentOptions::log writes there land in that file.
 */
#include "DeploymentRuntime.h"

#include "Locale.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Linux takes UTF-8 paths as they are; the one text without a native form is
// one carrying a NUL byte, which would silently cut the name short.
bool nativePath(const std::string& utf8, std::string& native)
{
    if (utf8.find('\0') != std::string::npos)
        return false;
    native = utf8;
    return true;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa;
    struct stat sb;
    // Links are followed here, so a link and its target count as one file.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Reached when either file is missing, as a new log is; "x.log" and "./x.log" still match by
    // name.
    std::error_code ec;
    const fs::path pa = fs::weakly_canonical(fs::absolute(fs::u8path(a)), ec);
    if (ec)
        return false;
    const fs::path pb = fs::weakly_canonical(fs::absolute(fs::u8path(b)), ec);
    return !ec && pa == pb;
}

bool isDirectory(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

} // namespace

FILE* DeploymentOptions::reopen(const std::string& path, const char* mode, FILE* stream)
{
    std::string native;
    if (!nativePath(path, native))
        return nullptr;
    // A null mode appends.
    const bool truncate = mode != nullptr && mode[0] == 'w';
    // The log holds paths, track names and comments: a new one is the user's alone.
    if (truncate) {
        // The mode 0600 applies only if this call creates the file; an existing one keeps its
        // permissions. A failure is left for freopen to report.
        const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    return std::freopen(native.c_str(), truncate ? "w" : "a", stream);
}

void DeploymentOptions::log(void*, int, SDL_LogPriority, const char* message)
{
    std::fprintf(stderr, "[%u] %s\n", static_cast<unsigned>(SDL_GetTicks()), message);
    std::fflush(stderr);
}

CurlGlobal::CurlGlobal()
{
    // A constructor that throws gets no destructor call, so the cleanup runs only after a
    // successful start.
    if (curl_global_init(CURL_GLOBAL_ALL) != 0)
        throw std::runtime_error(_("Could not initialize libcurl"));
}

CurlGlobal::~CurlGlobal()
{
    curl_global_cleanup();
}

std::string executableDirectory()
{
    char* base = SDL_GetBasePath();
    if (base == nullptr)
        throw std::runtime_error("Executable directory unavailable");
    // Copied first, because the buffer from SDL must be given back with SDL_free.
    std::string dir = base;
    SDL_free(base);
    return dir;
}

std::string dataRootFor(const std::string& executableDir)
{
    const fs::path dir = fs::u8path(executableDir);
    if (isDirectory(dir / "data"))
        return executableDir;
    if (isDirectory(dir / "../../data"))
        return (dir / "../..").u8string();
    return executableDir;
}

std::string fileNamedByLog(const std::string& log, const std::vector<std::string>& files)
{
    if (log.empty() || log.find('\0') != std::string::npos)
        return std::string();
    for (const std::string& file : files)
        if (file.find('\0') == std::string::npos && sameFile(log, file))
            return file;
    return std::string();
}

std::string absoluteUtf8Path(const std::string& path)
{
    if (path.empty())
        return path;
    return fs::absolute(fs::u8path(path)).u8string();
}

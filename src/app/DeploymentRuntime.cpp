#include "DeploymentRuntime.h"

#include "Locale.h"

#include <curl/curl.h>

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
    const bool truncate = mode != nullptr && mode[0] == 'w';
    return std::freopen(native.c_str(), truncate ? "w" : "a", stream);
}

void DeploymentOptions::log(void*, int, SDL_LogPriority, const char* message)
{
    std::fprintf(stderr, "[%u] %s\n", static_cast<unsigned>(SDL_GetTicks()), message);
    std::fflush(stderr);
}

CurlGlobal::CurlGlobal()
{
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

std::string absoluteUtf8Path(const std::string& path)
{
    if (path.empty())
        return path;
    return fs::absolute(fs::u8path(path)).u8string();
}

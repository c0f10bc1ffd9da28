// Where the program runs from and what it holds for the whole run: the log
// redirection, the executable and data directories, libcurl's global state.
#pragma once

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

struct DeploymentOptions
{
    // Reopens stream on the UTF-8 path, truncating when mode starts with 'w',
    // appending otherwise; null when the path has no native form or the file
    // cannot be opened.
    static FILE* reopen(const std::string& path, const char* mode, FILE* stream);
    // SDL log output: "[ticks] message" on standard error, flushed at once.
    static void log(void* userdata, int category, SDL_LogPriority priority, const char* message);
};

// libcurl's global initialisation for as long as the guard lives.
class CurlGlobal
{
public:
    CurlGlobal();
    ~CurlGlobal();
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

// The directory of the running program, ending in a separator; throws when
// the system cannot tell.
std::string executableDirectory();

// The folder whose "data/" the program uses: the executable directory when it
// holds "data", else its grandparent when that holds "data" (a build tree two
// levels down), else the executable directory itself.
std::string dataRootFor(const std::string& executableDir);

// The first of the files that the log path names, empty for none: the same
// device and inode when both exist, else the same absolute, normalised path.
// Opening such a log for writing would empty that file before it is read.
std::string fileNamedByLog(const std::string& log, const std::vector<std::string>& files);

// path made absolute against the current directory, kept in UTF-8; an empty
// path stays empty.
std::string absoluteUtf8Path(const std::string& path);

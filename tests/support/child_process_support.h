// Other X clients for window tests (xdotool, xclip), started without waiting so
// the engine's loop keeps answering the X server meanwhile:
//   ChildProcess  one program, optionally with standard input from a file and
//                 standard output into a file; polled for its end, and ended
//                 (by its own id) when it outlives the test
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace guitest {

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess()
    {
        if (mPid > 0 && !mDone) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] from PATH; empty file names keep the test's own streams.
    bool start(std::vector<std::string> args, const std::string& stdinFile = "", const std::string& stdoutFile = "")
    {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!stdinFile.empty())
            posix_spawn_file_actions_addopen(&actions, 0, stdinFile.c_str(), O_RDONLY, 0);
        if (!stdoutFile.empty())
            posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int rc = posix_spawnp(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            mPid = -1;
        mDone = false;
        return rc == 0;
    }
    // True once the program ended (without blocking); its status is in exitStatus().
    bool finished()
    {
        if (mPid <= 0)
            return true;
        if (mDone)
            return true;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) == mPid) {
            mDone = true;
            mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return mDone;
    }
    int exitStatus() const { return mStatus; }

private:
    pid_t mPid = -1;
    bool mDone = false;
    int mStatus = -1;
};

} // namespace guitest

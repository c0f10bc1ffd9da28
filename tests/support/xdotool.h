// Xdotool: runs xdotool against the test X server without waiting for it, so
// the engine's loop keeps turning while the input arrives; the children are
// reaped when the object goes.
#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace guitest {

class Xdotool
{
public:
    Xdotool() = default;
    Xdotool(const Xdotool&) = delete;
    Xdotool& operator=(const Xdotool&) = delete;
    ~Xdotool()
    {
        for (pid_t pid : mChildren)
            waitpid(pid, nullptr, 0);
    }
    bool run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        mChildren.push_back(pid);
        return true;
    }

private:
    std::vector<pid_t> mChildren;
};

} // namespace guitest

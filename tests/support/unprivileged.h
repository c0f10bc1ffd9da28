// runWithoutPrivileges: runs a check as an unprivileged user (nobody) when the
// tests run as root, since root reads any directory whatever its rights. As
// root the check runs in a forked child and its result comes back as the exit
// code, so it may only compute and return (no test assertions inside).
#pragma once

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

inline bool runWithoutPrivileges(const std::function<bool()>& check)
{
    if (geteuid() != 0)
        return check();
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        const gid_t nobodyGroup = 65534;
        const uid_t nobody = 65534;
        if (setgid(nobodyGroup) != 0 || setuid(nobody) != 0)
            _exit(2);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace testsupport

/*
 * Runs a built program as a child process and returns its exit status with everything it wrote to
 * standard output and standard error. The child sends both streams into files of a temporary
 * directory and sets up its environment and working directory before it becomes the program. The
 * parent either waits for the end or polls a file for an awaited text and then stops the child.
 * The captured files are read only after the child has been reaped, so they are complete.
 */
#include "test_startup_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>


namespace {

// A program that never shows the awaited text is killed after this long, so a
// broken build fails the test instead of hanging the suite.
const auto kStopDeadline = std::chrono::seconds(60);

} // namespace

std::string buildPath(const std::string& name)
{
    return std::string(ROVANTA_BUILD_DIR) + "/" + name;
}

ProgramRun runProgram(const ProgramLaunch& launch)
{
    TempDir capture;
    const std::string outPath = capture.file("stdout");
    const std::string errPath = capture.file("stderr");

    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        // The child leaves through _exit so that it does not flush buffers or run exit handlers
        // copied from the test process. 126 marks a failed preparation and 127 a failed execv.
        if (out < 0 || err < 0 || in < 0)
            _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (const auto& [name, value] : launch.env)
            setenv(name.c_str(), value.c_str(), 1);
        // Comes before execv, so a relative program path would be resolved in workDir.
        if (!launch.workDir.empty() && chdir(launch.workDir.c_str()) != 0)
            _exit(126);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(launch.program.c_str()));
        for (const std::string& arg : launch.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(launch.program.c_str(), argv.data());
        _exit(127);
    }

    int wstatus = 0;
    if (launch.stopWhen.empty()) {
        waitpid(pid, &wstatus, 0);
    } else {
        const std::string watched = launch.stopFile.empty() ? outPath : launch.stopFile;
        const auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
        bool exited = false;
        while (!exited) {
            // Checked before the file is searched, so a program that ended early keeps its own
            // status and is not sent a signal.
            exited = waitpid(pid, &wstatus, WNOHANG) == pid;
            if (exited)
                break;
            const bool seen = readWholeFile(watched).find(launch.stopWhen) != std::string::npos;
            if (seen || std::chrono::steady_clock::now() > deadline) {
                // SIGTERM lets the program shut down and choose its status. SIGKILL, sent when the
                // deadline passed without the text, cannot be handled and gives -1 below.
                kill(pid, seen ? SIGTERM : SIGKILL);
                waitpid(pid, &wstatus, 0);
                exited = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

    ProgramRun run;
    // A child ended by a signal has no exit status, and -1 lies outside the 0 to 255 that a
    // program can return.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = readWholeFile(outPath);
    run.err = readWholeFile(errPath);
    return run;
}

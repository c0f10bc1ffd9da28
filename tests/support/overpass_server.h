// OverpassServer: the Overpass-like test server (overpass_server.py) on
// 127.0.0.1 with a free port, started for a test and ended (by its own id)
// with it. url(scenario) points a download at one of its scenarios;
// requests() reads back what it received.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Runs a Python script as a child process and hears from it in two ways: a pipe that brings its
// port once at startup, and a log file that holds the requests. The constructor blocks until the
// port has arrived, so port() and url() are usable as soon as the object exists. requests() parses
// the log afresh on each call, and the destructor ends the child before deleting that log.
extern char** environ;

namespace testsupport {

inline const std::string kOverpassAnswer = std::string(ROVANTA_SOURCE_DIR) + "/tests/data/net/overpass-answer.osm";

class OverpassServer
{
public:
    struct Request
    {
        std::string method, path, userAgent, acceptEncoding, contentType, body;
    };

    explicit OverpassServer(const std::string& answerPath = kOverpassAnswer)
    {
        char pattern[] = "/tmp/rovanta-overpass-XXXXXX";
        const int logFd = mkstemp(pattern);
        if (logFd < 0)
            throw std::runtime_error("cannot create the server log");
        close(logFd);
        mLog = pattern;
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("cannot create a pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = std::string(ROVANTA_SOURCE_DIR) + "/tests/support/overpass_server.py";
        std::string python = "python3", answer = answerPath;
        char* argv[] = {python.data(), script.data(), answer.data(), mLog.data(), nullptr};
        const int rc = posix_spawnp(&mPid, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its own write end: otherwise a child that exits without printing
        // a port would never cause end of file, and the read below would wait forever.
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            throw std::runtime_error("cannot start the Overpass test server");
        }
        FILE* in = fdopen(out[0], "r");
        // Blocks until the child prints: "PORT 40123" sets mPort to 40123, while end of file or
        // other text converts nothing and leads to the throw.
        if (in == nullptr || std::fscanf(in, "PORT %d", &mPort) != 1) {
            if (in != nullptr)
                std::fclose(in);
            throw std::runtime_error("the Overpass test server did not start");
        }
        std::fclose(in);
    }
    ~OverpassServer()
    {
        // The check keeps the initial -1 away from kill, which would take it as every process this
        // user may signal.
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
        std::remove(mLog.c_str());
    }
    OverpassServer(const OverpassServer&) = delete;
    OverpassServer& operator=(const OverpassServer&) = delete;

    int port() const { return mPort; }
    std::string url(const std::string& scenario) const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + "/" + scenario + "/api/interpreter";
    }
    std::vector<Request> requests() const
    {
        std::vector<Request> all;
        std::ifstream in(mLog, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            Request r;
            std::getline(fields, r.method, '\t');
            std::getline(fields, r.path, '\t');
            std::getline(fields, r.userAgent, '\t');
            std::getline(fields, r.acceptEncoding, '\t');
            std::getline(fields, r.contentType, '\t');
            // Reads to the end of the line, not to a tab, so tabs inside the body are kept.
            std::getline(fields, r.body);
            all.push_back(r);
        }
        return all;
    }

private:
    pid_t mPid = -1;
    int mPort = 0;
    std::string mLog;
};

} // namespace testsupport

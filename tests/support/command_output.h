// Runs a shell command line to its end and returns what it printed on
// standard output, for tests that ask other programs (make, xdotool).
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

} // namespace testsupport

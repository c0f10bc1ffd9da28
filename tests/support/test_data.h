// Files under tests/data, by their path below it ("info/three-tracks.gpx").
#pragma once

#include <string>

namespace testsupport {

inline std::string fixture(const std::string& relative)
{
    return std::string(ROVANTA_TEST_DATA) + "/" + relative;
}

} // namespace testsupport

// Feeds arbitrary input and format pairs to the own strptime and the GPX time
// conversion. Input: format text, a NUL byte, then the text to parse.
#include "GpxTime.h"
#include "strptime.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string all(reinterpret_cast<const char*>(data), size);
    const size_t split = all.find('\0');
    const std::string format = split == std::string::npos ? "%Y-%m-%dT%H:%M:%S" : all.substr(0, split);
    const std::string text = split == std::string::npos ? all : all.substr(split + 1);
    struct tm broken = {};
    const char* rest = rovanta::strptime(text.c_str(), format.c_str(), &broken);
    // The result is the start of the unparsed rest of the same text.
    if (rest && (rest < text.c_str() || rest > text.c_str() + std::strlen(text.c_str())))
        __builtin_trap();
    const int64_t seconds = ParseGpxTime(text);
    if (seconds < -1)
        __builtin_trap();
    return 0;
}

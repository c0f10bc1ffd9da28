// Feeds arbitrary bytes to the GPX reader as text; any crash, leak or
// sanitizer report is a finding.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "cvDebug.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = [] {
        FILE* devNull = fopen("/dev/null", "w");
        cvSetDebugOut(devNull);
        return devNull;
    }();
    (void)sink;
    const std::string text(reinterpret_cast<const char*>(data), size);
    delete AnalyzeXmlBuf(text.c_str());
    return 0;
}

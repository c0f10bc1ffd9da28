// Both paths of the GPX reader on the same bytes: whenever the direct pass
// takes the input as well-formed, libtidy's path must give the same model.
// A difference aborts with both models printed.
#include "GpxAnalyzer.h"
#include "GpxDirectReader.h"
#include "cvDebug.h"
#include "../tests/support/gpx_model_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = [] {
        FILE* devNull = fopen("/dev/null", "w");
        cvSetDebugOut(devNull);
        return devNull;
    }();
    (void)sink;
    // The text entry point stops at a NUL; read both paths on the same text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t length = std::strlen(text.c_str());
    bool handled = false;
    const std::unique_ptr<Gpx> direct(GpxReadDirect(text.c_str(), length, false, &handled));
    if (!handled)
        return 0;
    const std::unique_ptr<Gpx> repaired(GpxReadRepaired(text.c_str(), length, false));
    const std::string directModel = GpxModelText(direct.get());
    const std::string repairedModel = GpxModelText(repaired.get());
    if (directModel != repairedModel)
    {
        fprintf(stderr, "direct pass:\n%s\nlibtidy path:\n%s\n", directModel.c_str(), repairedModel.c_str());
        abort();
    }
    return 0;
}

// Feeds arbitrary bytes to the .mo catalogue reader. Beyond crashes and
// sanitizer reports, a catalogue it accepts must hold only what the lookup can
// hand out: non-empty, NUL-free translations under NUL-free ids.
#include "cvMoCatalog.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT_MAX)
        return 0;
    Catalog catalog;
    if (!cvTrParseMo(data, static_cast<unsigned>(size), catalog))
        return 0;
    for (const auto& [id, translation] : catalog.messages) {
        if (translation.empty() || translation.find('\0') != std::string::npos || id.find('\0') != std::string::npos)
            std::abort();
        if (catalog.find(id.c_str()) != translation.c_str())
            std::abort();
    }
    return 0;
}

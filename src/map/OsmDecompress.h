// Streams that decompress another stream as it is read, so a compressed map
// goes through the line scanner without a temporary file. Several members
// (gzip) or streams (bzip2) one after the other are read as one. Data that
// expands more than kOsmMaxExpansion times (a few MiB aside) is refused: real
// maps expand about ten times, a crafted bomb by millions.
#pragma once

#include "OsmInput.h"

#include <cstdint>
#include <memory>

inline constexpr uint64_t kOsmMaxExpansion = 200;

std::unique_ptr<OsmInput> gunzipInput(std::unique_ptr<OsmInput> compressed);
std::unique_ptr<OsmInput> bunzip2Input(std::unique_ptr<OsmInput> compressed);

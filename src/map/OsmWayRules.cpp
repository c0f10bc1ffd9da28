/*
 * Classifies a way first and gives up at once when no feature matches; otherwise the name, flags
 * and layer follow from its tags and references, and the points stay untouched.
 */
#include "OsmWayRules.h"

#include <algorithm>
#include <cctype>

namespace {

const int kMaxLayer = 10;

// "1;2" gives 1, "-3" gives -3, "15" gives 10, "x" gives 0; huge values saturate.
int parseLayer(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return 0;
    long value = 0;
    // The bound is tested before each digit is taken, so value never passes 109 and cannot
    // overflow: "987654" stops at 98, which the next line cuts to 10.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value <= kMaxLayer)
        value = value * 10 + (text[i++] - '0');
    value = std::min<long>(value, kMaxLayer);
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool describeOsmWay(const OsmTags& tags, const std::vector<int64_t>& refs, OsmWay& way)
{
    way.feature = classifyOsmWay(tags);
    if (way.feature == OsmFeature::None)
        return false;
    way.name = osmTag(tags, "name:de");
    if (way.name.empty())
        way.name = osmTag(tags, "name");
    // Closed means that the last reference repeats the first; two equal references alone enclose
    // nothing.
    way.area = refs.size() >= 3 && refs.front() == refs.back();
    way.boundary = !osmTag(tags, "boundary").empty();
    const std::string bridge = osmTag(tags, "bridge");
    way.bridge = bridge == "yes" || bridge == "viaduct";
    way.tunnel = osmTagIs(tags, "tunnel", "yes");
    way.layer = parseLayer(osmTag(tags, "layer"));
    return true;
}

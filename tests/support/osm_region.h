// A region made of shifted copies of a real OSM XML extract (one element per
// line): copy k has every id moved by k * 100,000,000,000 and every latitude
// by k * latStep degrees, so the copies lie side by side without shared ids.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// The elements of one copy, without the document's head and end.
inline std::string shiftedOsmCopy(const std::string& text, long long idOffset, double latOffset)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<?xml") != std::string::npos || line.find("<osm") != std::string::npos ||
            line.find("</osm>") != std::string::npos || line.find("<bounds") != std::string::npos)
            continue;
        for (const char* attr : {" id=\"", " ref=\"", " lat=\""}) {
            const size_t at = line.find(attr);
            if (at == std::string::npos)
                continue;
            const size_t start = at + std::char_traits<char>::length(attr);
            const size_t end = line.find('"', start);
            const std::string value = line.substr(start, end - start);
            std::string replaced;
            if (attr[1] == 'l') {
                std::ostringstream num;
                num.precision(10);
                num << std::stod(value) + latOffset;
                replaced = num.str();
            } else {
                replaced = std::to_string(std::stoll(value) + idOffset);
            }
            line.replace(start, end - start, replaced);
        }
        out += line;
        out += '\n';
    }
    return out;
}

// Writes `copies` shifted copies of the extract at `source` as one document
// to `target`. With nodesFirst the nodes of every copy come before the first
// way, as the OSM tools sort a file.
inline void writeOsmRegion(const std::string& source, const std::string& target, int copies, double latStep,
                           bool nodesFirst = false)
{
    std::ifstream in(source, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::ofstream out(target, std::ios::binary);
    out << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"rovanta tests\">\n";
    std::string later;
    for (int copy = 0; copy < copies; ++copy) {
        const std::string part = shiftedOsmCopy(text, copy * 100000000000LL, copy * latStep);
        const size_t firstWay = nodesFirst ? part.find("<way ") : std::string::npos;
        const size_t split = firstWay == std::string::npos ? part.size() : part.rfind('\n', firstWay) + 1;
        out << part.substr(0, split);
        later += part.substr(split);
    }
    out << later << "</osm>\n";
}

} // namespace testsupport

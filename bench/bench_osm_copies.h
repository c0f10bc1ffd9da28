// Large OSM files for benchmarks, made from the largest real extract of the
// test corpus (Liechtenstein, 13.5 MB): shifted copies with new ids.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

const std::string kExtract =
    std::string(ROVANTA_SOURCE_DIR) + "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm";

// The elements of the extract with every id shifted by `idOffset` and every
// latitude by `latOffset` degrees, without the document's head and end.
inline std::string shiftedCopy(const std::string& text, long long idOffset, double latOffset)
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

// Writes `copies` shifted copies of the extract into one document at `path`
// (a quarter of a degree apart) and returns the path.
inline std::string osmCopiesFile(const std::string& path, int copies)
{
    std::ifstream in(kExtract, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"bench\">\n";
    for (int copy = 0; copy < copies; ++copy)
        out << shiftedCopy(text, copy * 100000000000LL, copy * 0.25);
    out << "</osm>\n";
    return path;
}

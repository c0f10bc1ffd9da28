/*
 * Turns the bytes of a gettext .mo file into a map from message id to translation. The magic word
 * settles the byte order, which the later word reads follow; the header then gives an entry count
 * and two parallel tables, where entry i of one belongs to entry i of the other. Results collect
 * in a local catalogue that replaces the caller's after the last entry passes, so a rejected file
 * leaves the target untouched.
 */
#include "cvMoCatalog.h"

#include "cvAscii.h"

#include <cstdint>
#include <utility>

namespace {

constexpr uint32_t kMagicLittleEndian = 0x950412de;
constexpr uint32_t kMagicBigEndian = 0xde120495;
constexpr uint64_t kEntrySize = 8;

// Checks no bounds: the caller must know that four bytes exist at position. Building the word from
// single bytes works at unaligned offsets and on hosts of either byte order.
uint32_t readU32(const unsigned char* data, uint64_t position, bool bigEndian)
{
    const unsigned char* p = data + position;
    if (bigEndian)
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool readHeaderWord(const unsigned char* data, uint64_t size, uint64_t position, bool bigEndian, uint32_t& word)
{
    if (size < position + 4)
        return false;
    word = readU32(data, position, bigEndian);
    return true;
}

// Entry `index` of the table at `table`: its length and offset words, then the
// bytes they name. All arithmetic in 64 bits, so no wrapped sum passes a check.
bool readString(const unsigned char* data, uint64_t size, uint64_t table, uint64_t index, bool bigEndian,
                std::string& text)
{
    const uint64_t entry = table + kEntrySize * index;
    if (size < entry || size - entry < kEntrySize)
        return false;
    const uint64_t length = readU32(data, entry, bigEndian);
    const uint64_t offset = readU32(data, entry + 4, bigEndian);
    // With size 100 and offset 96, a length of 4 passes and 5 fails. The first test keeps size -
    // offset from wrapping.
    if (offset > size || length > size - offset)
        return false;
    text.assign(reinterpret_cast<const char*>(data) + offset, length);
    return true;
}

// The lookup hands out stored bytes as UTF-8, so a catalogue in another
// charset is refused rather than shown garbled. No charset at all is accepted.
bool headerCharsetIsUtf8(const std::string& header)
{
    static const std::string kKey = "charset=";
    const size_t at = header.find(kKey);
    if (at == std::string::npos)
        return true;
    const size_t start = at + kKey.size();
    const size_t end = header.find_first_of(" \n;", start);
    std::string name = header.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char& c : name)
        c = cvAsciiLower(c);
    return name == "utf-8" || name == "utf8";
}

// A plural id stored as "file", NUL, "files" becomes "file".
void cutAtNul(std::string& text)
{
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
}

} // namespace

// The returned pointer lasts as long as the entry stays in the map. msgid must not be null, as a
// std::string key is built from it.
const char* Catalog::find(const char* msgid) const
{
    const auto it = messages.find(msgid);
    return it == messages.end() ? nullptr : it->second.c_str();
}

bool cvTrParseMo(const void* data, unsigned size, Catalog& catalog)
{
    if (!data || size < 4)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Read as little-endian, a big-endian file's magic comes out byte-reversed, so one read tells
    // both orders.
    const uint32_t magic = readU32(bytes, 0, false);
    if (magic != kMagicLittleEndian && magic != kMagicBigEndian)
        return false;
    const bool bigEndian = magic == kMagicBigEndian;

    uint32_t revision = 0;
    uint32_t count = 0;
    uint32_t idTable = 0;
    uint32_t translationTable = 0;
    if (!readHeaderWord(bytes, size, 4, bigEndian, revision) || !readHeaderWord(bytes, size, 8, bigEndian, count) ||
        !readHeaderWord(bytes, size, 12, bigEndian, idTable) ||
        !readHeaderWord(bytes, size, 16, bigEndian, translationTable))
        return false;
    if ((revision >> 16) != 0)
        return false;
    const uint64_t tableBytes = kEntrySize * count;
    if (uint64_t(idTable) + tableBytes > size || uint64_t(translationTable) + tableBytes > size)
        return false;

    Catalog parsed;
    std::string id;
    std::string translation;
    for (uint32_t i = 0; i < count; ++i) {
        if (!readString(bytes, size, idTable, i, bigEndian, id) ||
            !readString(bytes, size, translationTable, i, bigEndian, translation))
            return false;
        // The empty id marks the header entry, which is checked but not stored as a message.
        if (id.empty()) {
            if (!headerCharsetIsUtf8(translation))
                return false;
            continue;
        }
        // A plural entry keeps its singular id and first form.
        cutAtNul(id);
        cutAtNul(translation);
        // Leaving out an untranslated message makes find return null, so a lookup can go on to
        // another catalogue.
        if (!translation.empty())
            parsed.messages[id] = translation;
    }
    catalog = std::move(parsed);
    return true;
}

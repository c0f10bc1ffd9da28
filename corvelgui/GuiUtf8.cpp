/*
 * Walks UTF-8 text step by step to count characters and convert between character indices and byte
 * offsets. read_utf8_char makes each step and the other public functions add up its results, so
 * they agree on where a character starts, even in malformed text. Nothing is remembered between
 * calls, so each conversion walks from the start of the string.
 */
#include "GuiUtf8.h"

namespace {

const unsigned long kReplacement = 0xFFFD;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Checks `n` - 1 continuation bytes after the lead and assembles the code point.
bool decodeSequence(const unsigned char* p, unsigned len, unsigned n, unsigned long lead, unsigned long* out)
{
    if (len < n)
        return false;
    // For E2 82 AC the lead bits are 2; adding 82 gives 0x82, and adding AC gives 0x20AC.
    unsigned long cp = lead;
    for (unsigned i = 1; i < n; ++i) {
        if (!isContinuation(p[i]))
            return false;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    *out = cp;
    return true;
}

} // namespace

unsigned read_utf8_char(const char* text, unsigned len, unsigned long* out)
{
    *out = kReplacement;
    if (len == 0)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char c = p[0];
    if (c < 0x80) {
        *out = c;
        return 1;
    }
    // Stays 0 for a stray continuation byte (80 to BF) and for F8 to FF, so these take the
    // one-byte path at the end.
    unsigned n = 0;
    unsigned long lead = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        lead = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        lead = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        lead = c & 0x07;
    }
    if (n != 0 && decodeSequence(p, len, n, lead, out))
        return n;
    *out = kReplacement;
    return 1;
}

unsigned countCodepoints(const char* p, unsigned len)
{
    unsigned count = 0;
    unsigned long cp = 0;
    for (unsigned pos = 0; pos < len; ++count)
        pos += read_utf8_char(p + pos, len - pos, &cp);
    return count;
}

unsigned utf8_char_index_to_byte_offset(const std::string& s, unsigned index)
{
    const unsigned len = static_cast<unsigned>(s.size());
    unsigned pos = 0;
    unsigned long cp = 0;
    for (unsigned i = 0; i < index && pos < len; ++i)
        pos += read_utf8_char(s.data() + pos, len - pos, &cp);
    return pos;
}

unsigned utf8_byte_offset_to_char_index(const std::string& s, unsigned offset)
{
    const unsigned len = static_cast<unsigned>(s.size());
    unsigned pos = 0;
    unsigned index = 0;
    unsigned long cp = 0;
    // An offset inside a character counts it: in a leading three-byte character, offsets 1 to 3
    // all give 1.
    for (; pos < len && pos < offset; ++index)
        pos += read_utf8_char(s.data() + pos, len - pos, &cp);
    return index;
}

/*
 * Decodes and encodes UTF-8 under one rule for code points: at most 0x10FFFF and no surrogates.
 * The decoder returns 0 for a malformed or cut-off sequence, and the one-line conversion relies on
 * that to step through text by whole characters. The encoder does not fail but writes U+FFFD
 * instead.
 */
#include "cvUtf8.h"

namespace {

bool isScalarValue(uint32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

size_t cvUtf8SequenceLength(const char* text, size_t available, uint32_t* codePoint)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // This byte is read before available is checked, so the caller must pass at least 1.
    const unsigned char c = p[0];
    if (c < 0x80) {
        if (codePoint)
            *codePoint = c;
        return 1;
    }
    size_t length = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        value = c & 0x1F;
        least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        value = c & 0x0F;
        least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        value = c & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (available < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Rejects overlong forms and surrogates: E0 80 80 decodes to 0, below 0x800, and ED A0 80 to
    // 0xD800.
    if (value < least || !isScalarValue(value))
        return 0;
    if (codePoint)
        *codePoint = value;
    return length;
}

void cvAppendUtf8(std::string& out, uint32_t c)
{
    if (c == 0 || !isScalarValue(c))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // 0x20AC, for example, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string cvOneLineText(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t c = 0;
        const size_t length = cvUtf8SequenceLength(text.data() + i, text.size() - i, &c);
        if (length == 0) {
            // A malformed byte is copied unchanged and the scan moves on by one, so the loop still
            // ends.
            line += text[i++];
            continue;
        }
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
        // A control of two or three bytes, such as U+2028, shrinks to one space, so the result
        // never outgrows the reserved size.
        if (control)
            line += ' ';
        else
            line.append(text, i, length);
        i += length;
    }
    return line;
}

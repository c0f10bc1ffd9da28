#pragma once
// UTF-8 walking for text controls. Every step consumes at least one byte, so
// counts, indices and byte offsets are defined on arbitrary bytes: a stray or
// truncated sequence reads as U+FFFD for one byte.
#include <string>

// Decodes the code point at p (len bytes available) into *out; returns the bytes
// consumed (0 only when len is 0, with U+FFFD).
unsigned read_utf8_char(const char* p, unsigned len, unsigned long* out);
unsigned countCodepoints(const char* p, unsigned len);
// Byte offset after `index` decode steps, stopping at the end of the string.
unsigned utf8_char_index_to_byte_offset(const std::string& s, unsigned index);
// The number of decode steps that start before `offset`: the code point index of
// the character that ends at or runs across that byte.
unsigned utf8_byte_offset_to_char_index(const std::string& s, unsigned offset);

#pragma once
// Catalog: one GNU gettext .mo catalogue read into memory, and the reader that
// checks every header word, table entry and string against the data size.
#include <string>
#include <unordered_map>

struct Catalog
{
    // Message id (a context stays as its prefix) to the first translation form.
    std::unordered_map<std::string, std::string> messages;

    // The stored translation of msgid, or null when it has none.
    const char* find(const char* msgid) const;
};

// Reads size bytes of a .mo file in either byte order into catalog. False for
// null data, a wrong magic, a major revision other than 0, any table or string
// outside the data, or a header naming a charset other than UTF-8.
bool cvTrParseMo(const void* data, unsigned size, Catalog& catalog);

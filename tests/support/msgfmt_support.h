// Catalogues for the .mo reader's tests, compiled by GNU msgfmt from .po text
// written in the test, plus the word access needed to damage or byte-swap them.
#pragma once

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace guitest {

using MoBytes = std::vector<unsigned char>;

// The header entry of a UTF-8 catalogue with German plural rules.
inline std::string poHeader(const std::string& contentType = "text/plain; charset=UTF-8")
{
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: " + contentType +
           "\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
}

// Runs msgfmt on poText and writes its output to moPath; false (with msgfmt's
// complaint as a test failure) when msgfmt refuses.
inline bool compileMoFile(const std::string& poText, const std::filesystem::path& moPath)
{
    testsupport::TempDir work;
    work.write("in.po", poText);
    const std::string po = work.file("in.po");
    const std::string log = work.file("msgfmt.log");
    std::filesystem::create_directories(moPath.parent_path());
    const std::string command = "msgfmt -o '" + moPath.string() + "' '" + po + "' 2>'" + log + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "msgfmt failed: " << testsupport::readWholeFile(log);
        return false;
    }
    return true;
}

// The .mo image msgfmt makes from poText (little-endian on this machine).
inline MoBytes compileMo(const std::string& poText)
{
    testsupport::TempDir work;
    const std::string mo = work.file("out.mo");
    if (!compileMoFile(poText, mo))
        return {};
    const std::string bytes = testsupport::readWholeFile(mo);
    return MoBytes(bytes.begin(), bytes.end());
}

// Little-endian words, as msgfmt writes them here.
inline uint32_t getU32(const MoBytes& bytes, size_t position)
{
    return uint32_t(bytes.at(position)) | (uint32_t(bytes.at(position + 1)) << 8) |
           (uint32_t(bytes.at(position + 2)) << 16) | (uint32_t(bytes.at(position + 3)) << 24);
}

inline void putU32(MoBytes& bytes, size_t position, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(position + i) = static_cast<unsigned char>(value >> (8 * i));
}

// Header word positions of the .mo format.
constexpr size_t kMoMagic = 0;
constexpr size_t kMoRevision = 4;
constexpr size_t kMoCount = 8;
constexpr size_t kMoIdTable = 12;
constexpr size_t kMoTranslationTable = 16;
constexpr size_t kMoHashSize = 20;
constexpr size_t kMoHashTable = 24;

// The big-endian twin of a little-endian image: every header word, table
// entry and hash slot reversed; the strings stay as they are.
inline MoBytes byteSwapMo(const MoBytes& little)
{
    MoBytes big = little;
    auto swapWord = [&](size_t position) {
        for (int i = 0; i < 4; ++i)
            big.at(position + i) = little.at(position + 3 - i);
    };
    for (size_t word = 0; word < 7; ++word)
        swapWord(4 * word);
    const uint32_t count = getU32(little, kMoCount);
    for (size_t table : {getU32(little, kMoIdTable), getU32(little, kMoTranslationTable)})
        for (size_t word = 0; word < 2 * count; ++word)
            swapWord(table + 4 * word);
    const uint32_t hashSize = getU32(little, kMoHashSize);
    for (size_t slot = 0; slot < hashSize; ++slot)
        swapWord(getU32(little, kMoHashTable) + 4 * slot);
    return big;
}

} // namespace guitest

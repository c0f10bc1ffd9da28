// Watches an Overpass answer as it arrives, chunk by chunk, for what makes it
// unfit to keep as a map: no "<osm" in its first 4096 bytes, a "<remark>"
// anywhere (Overpass reports a query time-out or a run-time error there, in
// an otherwise well-formed but incomplete answer), or an end other than
// "</osm>" (a cut transfer). Markers split across chunks are found too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class AnswerCheck
{
public:
    void feed(const char* data, size_t size);
    // What is wrong with the whole answer fed so far, or "" when it may be kept.
    std::string verdict() const;

private:
    static constexpr size_t kHeadBytes = 4096;

    std::uint64_t mBytes = 0;
    std::string mHead;  // the first kHeadBytes
    std::string mCarry; // the last bytes of the previous chunk, to find a split marker
    std::string mTail;  // the last bytes fed, to see the end
    bool mRemark = false;
};

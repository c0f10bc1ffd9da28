#include "AnswerCheck.h"

#include "NetText.h"

#include <string.h>

#include <algorithm>

namespace {

const char kRemark[] = "<remark>";
const char kOsm[] = "<osm";
const char kEnd[] = "</osm>";
constexpr size_t kRemarkLength = sizeof(kRemark) - 1;
// Enough for the end marker and the white space an answer may end with.
constexpr size_t kTailBytes = 256;

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

void AnswerCheck::feed(const char* data, size_t size)
{
    if (size == 0)
        return;
    mBytes += size;
    if (mHead.size() < kHeadBytes)
        mHead.append(data, std::min(size, kHeadBytes - mHead.size()));
    if (!mRemark) {
        // The carried bytes are shorter than the marker, so a match in the
        // joined piece either lies in the chunk or straddles the border.
        std::string border = mCarry;
        border.append(data, std::min(size, kRemarkLength - 1));
        mRemark = border.find(kRemark) != std::string::npos || memmem(data, size, kRemark, kRemarkLength) != nullptr;
    }
    const size_t keep = std::min(size, kRemarkLength - 1);
    mCarry = (mCarry + std::string(data + size - keep, keep));
    if (mCarry.size() > kRemarkLength - 1)
        mCarry.erase(0, mCarry.size() - (kRemarkLength - 1));
    mTail.append(data + size - std::min(size, kTailBytes), std::min(size, kTailBytes));
    if (mTail.size() > kTailBytes)
        mTail.erase(0, mTail.size() - kTailBytes);
}

std::string AnswerCheck::verdict() const
{
    if (mBytes == 0)
        return netTr("the answer is empty");
    if (mHead.find(kOsm) == std::string::npos)
        return netTr("the answer is not an OSM map");
    if (mRemark)
        return netTr("the server reported an incomplete answer (a remark)");
    size_t end = mTail.size();
    while (end > 0 && blank(mTail[end - 1]))
        --end;
    const size_t endLength = sizeof(kEnd) - 1;
    if (end < endLength || mTail.compare(end - endLength, endLength, kEnd) != 0)
        return netTr("the answer ends before </osm>");
    return "";
}

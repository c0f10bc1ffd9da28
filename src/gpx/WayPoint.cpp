/*
 * Stores one point's values and keeps its time text in one of two ways: as a flag saying it can be
 * formatted from the second, or as a string of its own. The strings share one block that texts()
 * allocates on first need; while it is absent, the text getters answer with an empty string. Code
 * that changes the second must settle the flag too, since getTime() trusts it.
 */
#include "WayPoint.h"

#include "GpxTime.h"

namespace {

// Getters return references to this while a point has no block, so it must outlive their callers'
// use of it.
const std::string kEmpty;

} // namespace

WayPoint::WayPoint() = default;
WayPoint::~WayPoint() = default;

void WayPoint::setLatitude(double latitude)
{
    mLatitude = latitude;
}

double WayPoint::getLatitude() const
{
    return mLatitude;
}

void WayPoint::setLongitude(double longitude)
{
    mLongitude = longitude;
}

double WayPoint::getLongitude() const
{
    return mLongitude;
}

void WayPoint::setElevation(double elevation)
{
    mElevation = elevation;
    mHasElevation = true;
}

double WayPoint::getElevation() const
{
    return mElevation;
}

bool WayPoint::hasElevation() const
{
    return mHasElevation;
}

WayPoint::Texts& WayPoint::texts()
{
    if (!mTexts)
        mTexts.reset(new Texts());
    return *mTexts;
}

// The time text is about to stop being the form of the second: keep it.
void WayPoint::keepTimeText()
{
    if (!mTimeIsSecond)
        return;
    texts().time = GpxFormatTime(mSecond);
    mTimeIsSecond = false;
}

void WayPoint::setSecond(int64_t second)
{
    // Has to come before the second is overwritten, because the kept text is formatted from the
    // old value.
    if (second != mSecond)
        keepTimeText();
    mSecond = second;
}

int64_t WayPoint::getSecond() const
{
    return mSecond;
}

void WayPoint::setTime(const std::string& time)
{
    setTime(time, mSecond);
}

void WayPoint::setTime(std::string_view time, int64_t second)
{
    setTime(time, second, GpxTimeIsFormatOf(time, second));
}

void WayPoint::setTime(std::string_view time, int64_t second, bool standardForm)
{
    mSecond = second;
    mTimeIsSecond = standardForm;
    if (mTimeIsSecond || time.empty()) {
        // The block may still hold an earlier text; only that is emptied, as the other texts live
        // there too.
        if (mTexts)
            mTexts->time.clear();
        return;
    }
    texts().time.assign(time.data(), time.size());
}

std::string WayPoint::getTime() const
{
    if (mTimeIsSecond)
        return GpxFormatTime(mSecond);
    return mTexts ? mTexts->time : kEmpty;
}

void WayPoint::setName(const std::string& name)
{
    // An empty name allocates nothing, yet still replaces one set before.
    if (mTexts || !name.empty())
        texts().name = name;
}

const std::string& WayPoint::getName() const
{
    return mTexts ? mTexts->name : kEmpty;
}

void WayPoint::setComment(const std::string& comment)
{
    if (mTexts || !comment.empty())
        texts().comment = comment;
}

const std::string& WayPoint::getComment() const
{
    return mTexts ? mTexts->comment : kEmpty;
}

void WayPoint::setDescription(const std::string& description)
{
    if (mTexts || !description.empty())
        texts().description = description;
}

const std::string& WayPoint::getDescription() const
{
    return mTexts ? mTexts->description : kEmpty;
}

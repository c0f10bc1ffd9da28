// The figures kept per track agree with the ones computed afresh: the whole
// track exactly, stretches from the first point exactly, any other stretch to
// rounding; the cache follows the key of the track.
#include "TrackFigureCache.h"

#include "Track.h"
#include "WayPoint.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using testsupport::makeTrack;

// With `gaps`, about one point in eight has no time or an unreadable one,
// and so have the first and last five.
std::unique_ptr<Track> wanderingTrack(int n, unsigned seed, bool gaps = false)
{
    auto track = makeTrack({});
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> step(-1e-4, 1e-4);
    std::uniform_int_distribution<int> seconds(-1, 9);  // stops, equal and backward stamps too
    double lat = 47.0, lon = 11.0;
    int64_t second = 1000;
    for (int i = 0; i < n; ++i) {
        auto* p = new WayPoint();
        lat += step(random);
        lon += step(random);
        second += seconds(random);
        p->setLatitude(lat);
        p->setLongitude(lon);
        p->setElevation(500 + step(random) * 1e6);
        const bool untimed = gaps && (i < 5 || i >= n - 5 || random() % 8 == 0);
        p->setSecond(untimed ? -static_cast<int64_t>(random() % 2) : second);
        track->addWayPoint(p);
    }
    return track;
}

void expectCacheAgrees(const Track& shown)
{
    const Track* track = &shown;
    TrackFigureCache cache;
    cache.use(TrackKey{1, 0}, track);
    TrackFigures kept, fresh;
    ASSERT_TRUE(cache.whole(kept));
    ASSERT_TRUE(computeTrackFigures(track, fresh));
    EXPECT_EQ(kept.distance, fresh.distance);
    EXPECT_EQ(kept.minSpeed, fresh.minSpeed);
    EXPECT_EQ(kept.maxSpeed, fresh.maxSpeed);
    EXPECT_EQ(kept.minElevation, fresh.minElevation);
    EXPECT_EQ(kept.duration, fresh.duration);
    EXPECT_EQ(kept.firstTimed, fresh.firstTimed);
    EXPECT_EQ(kept.lastTimed, fresh.lastTimed);
    EXPECT_EQ(kept.timedDistance, fresh.timedDistance);

    std::mt19937 random(9);
    std::uniform_int_distribution<int> index(0, 2999);
    for (int k = 0; k < 500; ++k) {
        const int a = k < 50 ? 0 : index(random), b = index(random);
        StretchFigures fromCache, direct;
        ASSERT_TRUE(cache.stretch(a, b, fromCache));
        ASSERT_TRUE(computeStretchFigures(track, a, b, direct));
        if (a == 0) {
            EXPECT_EQ(fromCache.distance, direct.distance) << b;
        }
        EXPECT_NEAR(fromCache.distance, direct.distance, 1e-9 * (1 + direct.distance)) << a << "-" << b;
        EXPECT_EQ(fromCache.directDistance, direct.directDistance);
        EXPECT_EQ(fromCache.duration, direct.duration) << a << "-" << b;
        EXPECT_NEAR(fromCache.timedDistance, direct.timedDistance, 1e-9 * (1 + direct.timedDistance));
        EXPECT_EQ(fromCache.pointCount(), direct.pointCount());
    }
    StretchFigures none;
    EXPECT_FALSE(cache.stretch(-1, 3, none));
    EXPECT_FALSE(cache.stretch(0, 3000, none));
}

TEST(TrackFigureCache, AgreesWithTheFiguresComputedAfresh)
{
    for (const bool gaps : {false, true}) {
        SCOPED_TRACE(gaps ? "with missing times" : "all timed");
        const auto track = wanderingTrack(3000, 3, gaps);
        expectCacheAgrees(*track);
    }
}

TEST(TrackFigureCache, FollowsTheKeyOfTheTrack)
{
    auto first = wanderingTrack(10, 1);
    auto second = wanderingTrack(20, 2);
    TrackFigureCache cache;
    TrackFigures f;
    cache.use(TrackKey{1, -1}, nullptr);
    EXPECT_FALSE(cache.whole(f));
    cache.use(TrackKey{1, 0}, first.get());
    StretchFigures s;
    EXPECT_TRUE(cache.stretch(0, 9, s));
    EXPECT_FALSE(cache.stretch(0, 15, s));
    // Another track of the same document, then the first track of a new one.
    cache.use(TrackKey{1, 1}, second.get());
    EXPECT_TRUE(cache.stretch(0, 15, s));
    EXPECT_EQ(s.distance, trackDistance(second.get(), 0, 15));
    auto* extra = new WayPoint();
    extra->setLatitude(48.0);
    extra->setLongitude(11.0);
    second->addWayPoint(extra);
    cache.use(TrackKey{2, 0}, second.get());
    ASSERT_TRUE(cache.stretch(0, 20, s));
    EXPECT_EQ(s.distance, trackDistance(second.get(), 0, 20));
    auto empty = makeTrack({});
    cache.use(TrackKey{3, 0}, empty.get());
    EXPECT_FALSE(cache.whole(f));
    EXPECT_FALSE(cache.stretch(0, 0, s));
    // forget() drops the figures whatever the key.
    cache.use(TrackKey{4, 0}, first.get());
    cache.forget();
    EXPECT_FALSE(cache.whole(f));
    cache.use(TrackKey{4, 0}, first.get());
    EXPECT_TRUE(cache.whole(f));
}

} // namespace

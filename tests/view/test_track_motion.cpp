// Ascent and descent through the climb hysteresis, moving time by the pause
// rule, and the stretch figures taken from the per-point sums: tables of small
// profiles, and properties over random walks (stretches add up, the order of
// the markers does not matter, the net climb stays within one band).
#include "TrackMotion.h"

#include "TrackFigureCache.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

using testsupport::makeTrack;

namespace {

// Points 1e-4 degrees of latitude apart (11.12 m), one every 10 s, at these heights.
std::unique_ptr<Track> profile(const std::vector<std::optional<double>>& heights)
{
    auto track = makeTrack({});
    for (size_t i = 0; i < heights.size(); ++i) {
        auto* p = new WayPoint();
        p->setLatitude(47.0 + i * 1e-4);
        p->setLongitude(8.0);
        if (heights[i])
            p->setElevation(*heights[i]);
        // The clock starts at 1000 because walk() uses time 0 for a point without a time. At 11.12
        // m in 10 s a step runs at 4 km/h, over the pause threshold, so it counts as moving time.
        p->setSecond(1000 + 10 * static_cast<int64_t>(i));
        track->addWayPoint(p);
    }
    return track;
}

MotionFigures wholeOf(const Track& track)
{
    TrackMotion motion;
    motion.compute(&track);
    MotionFigures m;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(motion.whole(m));
    return m;
}

std::vector<std::optional<double>> ramp(double from, double to)
{
    std::vector<std::optional<double>> heights;
    const double step = to > from ? 1 : -1;
    for (double h = from; step > 0 ? h <= to : h >= to; h += step)
        heights.push_back(h);
    return heights;
}

// Drops the first height of b, which repeats the last of a, so the turning point occurs once: 13
// heights up to 12 and 13 down again make 25. b must not be empty, since b.begin() + 1 would then
// lie past its end.
std::vector<std::optional<double>> joined(std::vector<std::optional<double>> a,
                                          const std::vector<std::optional<double>>& b)
{
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
}

struct ClimbCase
{
    const char* why;
    std::vector<std::optional<double>> heights;
    std::optional<double> ascent;
    std::optional<double> descent;
};

void PrintTo(const ClimbCase& c, std::ostream* os)
{
    *os << c.why;
}

class ClimbHysteresis : public ::testing::TestWithParam<ClimbCase>
{
};

TEST_P(ClimbHysteresis, CountsClimbsWholeAndJitterNot)
{
    const ClimbCase& c = GetParam();
    const MotionFigures m = wholeOf(*profile(c.heights));
    // Exact comparison works because the table holds only whole metres, which doubles add without
    // rounding. Comparing the optionals also keeps an ascent of 0 apart from none: one point at
    // 300 has climbed 0 m, a track without heights has no figure.
    EXPECT_EQ(m.ascent, c.ascent) << c.why;
    EXPECT_EQ(m.descent, c.descent) << c.why;
}

// The band is 5 m here: a swing of exactly that counts, one of 4 m does not. In 0, 10, 5, 20 the
// dip splits the climb, giving 10 + 15 = 25 up and 5 down; in 0, 10, 6, 20 the dip vanishes and
// the ascent is 20, not 24.
INSTANTIATE_TEST_SUITE_P(
    Table, ClimbHysteresis,
    ::testing::Values(
        ClimbCase{"a steady climb in metre steps", ramp(0, 12), 12.0, 0.0},
        ClimbCase{"up and down again: both turning points whole", joined(ramp(0, 12), ramp(12, 0)), 12.0, 12.0},
        ClimbCase{"jitter of two metres about a level", {100, 102, 98, 101, 99, 102, 100}, 0.0, 0.0},
        ClimbCase{"four metres up and down, again and again", {0, 4, 0, 4, 0, 4}, 0.0, 0.0},
        ClimbCase{"exactly one band", {0, 5}, 5.0, 0.0},
        ClimbCase{"a dip of one band in a climb", {0, 10, 5, 20}, 25.0, 5.0},
        ClimbCase{"a dip smaller than the band", {0, 10, 6, 20}, 20.0, 0.0},
        ClimbCase{
            "points without a height are passed over", {std::nullopt, 0, std::nullopt, 8, std::nullopt}, 8.0, 0.0},
        ClimbCase{"no heights at all", {std::nullopt, std::nullopt}, std::nullopt, std::nullopt},
        ClimbCase{"one point", {300}, 0.0, 0.0}));

struct Step
{
    double metres;   // north of the point before
    int64_t seconds; // after it; 0 leaves the point without a time
};

std::unique_ptr<Track> walk(const std::vector<Step>& steps)
{
    auto track = makeTrack({{47.0, 8.0, 500, 1000}});
    double lat = 47.0;
    int64_t t = 1000;
    for (const Step& s : steps) {
        lat += s.metres / 111194.9266; // metres per degree on the 12,742 km sphere
        t += s.seconds;
        auto* p = new WayPoint();
        p->setLatitude(lat);
        p->setLongitude(8.0);
        p->setElevation(500);
        // An untimed step leaves t where it was, so the next timed point counts on from the last
        // one. Steps of 10, 0, 10 and 10 s give the times 1010, 0, 1020 and 1030: only the first
        // and last steps join two timed points, which leaves 20 s of moving time.
        p->setSecond(s.seconds > 0 ? t : 0);
        track->addWayPoint(p);
    }
    return track;
}

struct MovingCase
{
    const char* why;
    std::vector<Step> steps;
    std::optional<int64_t> movingSeconds;
    std::optional<double> movingAverage; // km/h
};

void PrintTo(const MovingCase& c, std::ostream* os)
{
    *os << c.why;
}

class PauseRule : public ::testing::TestWithParam<MovingCase>
{
};

TEST_P(PauseRule, CountsTheStepsAtWalkingThresholdOrFaster)
{
    const MovingCase& c = GetParam();
    const MotionFigures m = wholeOf(*walk(c.steps));
    EXPECT_EQ(m.movingSeconds, c.movingSeconds) << c.why;
    ASSERT_EQ(m.movingAverage().has_value(), c.movingAverage.has_value()) << c.why;
    if (c.movingAverage) {
        EXPECT_NEAR(*m.movingAverage(), *c.movingAverage, 1e-6) << c.why;
    }
}

// The average takes both distance and time from the moving steps alone. In the drifting case 20 m
// in 20 s gives 3.6 km/h; with the 0.5 m of drift added it would be 3.69 and miss the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Table, PauseRule,
    ::testing::Values(MovingCase{"walking all the time", {{10, 10}, {10, 10}}, 20, 3.6},
                      MovingCase{"a minute stood still", {{10, 10}, {0, 60}, {10, 10}}, 20, 3.6},
                      MovingCase{"drifting in place below the threshold", {{10, 10}, {0.5, 60}, {10, 10}}, 20, 3.6},
                      MovingCase{"exactly one km/h counts", {{10, 36}}, 36, 1.0},
                      MovingCase{"a point without a time makes both its steps pauses",
                                 {{10, 10}, {10, 0}, {10, 10}, {10, 10}},
                                 20,
                                 3.6},
                      MovingCase{"only stops: no moving average", {{0, 30}, {0, 30}}, 0, std::nullopt},
                      MovingCase{"one point: no moving time", {}, std::nullopt, std::nullopt}));

// A random walk of heights (with gaps) and of speeds (with stops and untimed points).
std::unique_ptr<Track> randomTrack(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> wander(0.0, 3.0);
    std::uniform_int_distribution<int> kind(0, 9);
    auto track = makeTrack({});
    double h = 500, lat = 47.0;
    int64_t t = 1000;
    for (int i = 0; i < n; ++i) {
        auto* p = new WayPoint();
        // One draw decides the whole point: 0 stands still for a second, 1 has no height, 2 has no
        // time. Height and clock run on even where they are not stored, so the next point with a
        // value shows the change across the gap.
        const int k = kind(random);
        lat += k == 0 ? 0.0 : 2e-5 * k;
        t += 1 + k;
        h += wander(random);
        p->setLatitude(lat);
        p->setLongitude(8.0);
        if (k != 1)
            p->setElevation(h);
        p->setSecond(k == 2 ? 0 : t);
        track->addWayPoint(p);
    }
    return track;
}

TEST(TrackMotionSums, StretchesAddUpWhateverTheMarkerOrder)
{
    const auto track = randomTrack(2000, 11);
    TrackMotion motion;
    motion.compute(track.get());
    std::mt19937 random(3);
    std::uniform_int_distribution<int> index(0, 1999);
    for (int round = 0; round < 200; ++round) {
        // Three swaps sort the markers: 9, 5, 2 becomes 5, 9, 2, then 5, 2, 9, then 2, 5, 9. Equal
        // markers may occur.
        int a = index(random), b = index(random), c = index(random);
        if (a > b)
            std::swap(a, b);
        if (b > c)
            std::swap(b, c);
        if (a > b)
            std::swap(a, b);
        MotionFigures ab, bc, ac, ca;
        ASSERT_TRUE(motion.stretch(a, b, ab));
        ASSERT_TRUE(motion.stretch(b, c, bc));
        ASSERT_TRUE(motion.stretch(a, c, ac));
        ASSERT_TRUE(motion.stretch(c, a, ca));
        // The two stretches share point b, so a step between a and c belongs to exactly one of
        // them. Heights need a tolerance for rounding; seconds are integers and must match
        // exactly. value_or(0) covers a stretch with no figure, such as a == b, which has no step.
        EXPECT_NEAR(ab.ascent.value_or(0) + bc.ascent.value_or(0), ac.ascent.value_or(0), 1e-6);
        EXPECT_NEAR(ab.descent.value_or(0) + bc.descent.value_or(0), ac.descent.value_or(0), 1e-6);
        EXPECT_EQ(ab.movingSeconds.value_or(0) + bc.movingSeconds.value_or(0), ac.movingSeconds.value_or(0));
        // Swapped markers name the same stretch; it is not walked backwards, which would turn
        // ascent into descent.
        EXPECT_EQ(ac.ascent, ca.ascent);
        EXPECT_EQ(ac.movingSeconds, ca.movingSeconds);
    }
    MotionFigures whole, all;
    ASSERT_TRUE(motion.whole(whole));
    ASSERT_TRUE(motion.stretch(1999, 0, all));
    EXPECT_EQ(whole.ascent, all.ascent);
    EXPECT_EQ(whole.movingSeconds, all.movingSeconds);
    EXPECT_FALSE(motion.stretch(0, 2000, all)) << "not a point";
    EXPECT_FALSE(motion.stretch(-1, 5, all));
}

TEST(TrackMotionSums, NetClimbStaysWithinOneBandOfTheHeightGained)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        const auto track = randomTrack(3000, seed);
        const MotionFigures m = wholeOf(*track);
        double first = NAN, last = NAN;
        for (int i = 0; i < track->getWayPointCount(); ++i)
            if (track->getWayPoint(i)->hasElevation()) {
                last = track->getWayPoint(i)->getElevation();
                if (std::isnan(first))
                    first = last;
            }
        ASSERT_TRUE(m.ascent && m.descent);
        // A last swing smaller than the band is not counted, so the net figure may lag behind the
        // gain: heights 0, 4 count 0 m for a gain of 4. The lag stays below the band because a
        // full 5 m would be counted.
        EXPECT_LT(std::fabs((*m.ascent - *m.descent) - (last - first)), kClimbHysteresisM) << seed;
    }
}

TEST(TrackMotionSums, JitterOnASmoothProfileIsNotCounted)
{
    // Three hills of 100 m, each fix off by up to two metres either way.
    std::mt19937 random(9);
    std::uniform_real_distribution<double> jitter(-2.0, 2.0);
    std::vector<std::optional<double>> heights;
    double smoothAscent = 0, rawAscent = 0;
    for (int i = 0; i < 3000; ++i) {
        const double smooth = 50.0 - 50.0 * std::cos(i * 6.283185307179586 / 1000.0);
        heights.push_back(smooth + jitter(random));
        if (i > 0) {
            smoothAscent += std::max(0.0, smooth - (50.0 - 50.0 * std::cos((i - 1) * 6.283185307179586 / 1000.0)));
            rawAscent += std::max(0.0, *heights[i] - *heights[i - 1]);
        }
    }
    const MotionFigures m = wholeOf(*profile(heights));
    ASSERT_NEAR(smoothAscent, 300.0, 1e-6);
    // Each climb may start two metres low and end two metres high.
    EXPECT_NEAR(*m.ascent, smoothAscent, 3 * 4.0);
    EXPECT_NEAR(*m.descent, smoothAscent, 3 * 4.0);
    // Two neighbouring jitters differ by 4/3 m on average, half of it upwards, so a step adds
    // about 0.67 m and 3000 points about 2000 m, far above the 900 m asked for.
    EXPECT_GT(rawAscent, 3 * smoothAscent) << "what summing every difference would say";
}

TEST(TrackMotionSums, StretchWithoutTheDataItNeedsIsEmpty)
{
    // Heights only on the first two points, times on all.
    const auto track = profile({500, 520, std::nullopt, std::nullopt, std::nullopt});
    TrackMotion motion;
    motion.compute(track.get());
    MotionFigures m;
    // m is reused for the queries below, so stretch() must also clear figures it cannot give: the
    // 20 s set here have to be gone for the one-point stretch.
    ASSERT_TRUE(motion.stretch(2, 4, m));
    EXPECT_FALSE(m.ascent) << "no height in the stretch";
    EXPECT_FALSE(m.descent);
    EXPECT_EQ(m.movingSeconds, 20);
    ASSERT_TRUE(motion.stretch(3, 3, m));
    EXPECT_FALSE(m.movingSeconds) << "one point makes no step";
    ASSERT_TRUE(motion.stretch(0, 2, m));
    EXPECT_EQ(m.ascent, 20.0);
}

TEST(TrackMotionSums, TheFigureCacheKeepsTheSameSums)
{
    const auto track = randomTrack(500, 5);
    TrackFigureCache cache;
    cache.use(TrackKey{1, 0}, track.get());
    TrackMotion fresh;
    fresh.compute(track.get());
    MotionFigures cached, direct;
    ASSERT_TRUE(cache.motion().stretch(40, 300, cached));
    ASSERT_TRUE(fresh.stretch(40, 300, direct));
    EXPECT_EQ(cached.ascent, direct.ascent);
    EXPECT_EQ(cached.movingSeconds, direct.movingSeconds);
    // Once the sums are forgotten, motion() can still be called, but whole() must report that it
    // has nothing.
    cache.forget();
    EXPECT_FALSE(cache.motion().whole(cached));
}

} // namespace

// Which track of which document. The engine numbers every document it adopts,
// so a cache keyed on this never takes a track of a new document for one of
// the old, whatever addresses the new tracks get.
#pragma once

#include <cstddef>

struct TrackKey
{
    std::size_t generation = 0; // of the document; 0 before the first one
    int index = -1;             // of the track in it
};

inline bool operator==(const TrackKey& a, const TrackKey& b)
{
    return a.generation == b.generation && a.index == b.index;
}

inline bool operator!=(const TrackKey& a, const TrackKey& b)
{
    return !(a == b);
}

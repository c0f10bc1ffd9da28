// The coverage each pixel got so far in the current stroke of the scan
// converter for lines, in tiles of 8 x 8 pixels (a line's pixels lie close in
// both directions). Only the tiles the stroke reaches have cells, one after
// the other in the order it reached them: the cells of an image's every
// pixel would miss the cache wherever a stroke goes, these stay in it. A
// tile's entry holds where its cells lie for the stroke named by its stamp,
// so no stroke clears the entries. Each drawing thread keeps its own between
// pictures: a new one for every picture would fault in its pages again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct MapLineMask
{
    struct Tile
    {
        uint32_t x, y; // in tiles
    };
    struct Entry
    {
        uint32_t stamp, slot;
    };

    std::vector<Entry> entries; // of the image's tiles, row by row
    std::vector<Tile> touched; // by the current stroke, in the order it reached them
    std::vector<uint8_t> cells; // 64 of each touched tile, row by row
    size_t tilesAcross = 0;
    uint32_t stroke = 0;

    static MapLineMask& ofThisThread();

    // Ready for a stroke over an image of `width` x `height`.
    void nextStroke(int width, int height);

    // The cells of the tile `x` across in the row of tiles starting at entry
    // `rowStart`, `y` down: 0 where the stroke first reaches the tile. They
    // stay where they are until the next tile is reached.
    uint8_t* tile(size_t rowStart, uint32_t x, uint32_t y)
    {
        Entry& entry = entries[rowStart + x];
        if (entry.stamp != stroke)
            add(entry, x, y);
        return cells.data() + 64 * size_t(entry.slot);
    }

private:
    void add(Entry& entry, uint32_t x, uint32_t y);
};

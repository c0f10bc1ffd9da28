// The placed names of a map picture, each drawn once into a small image of
// its own: at rest they are painted where they were placed, and while the
// view moves, upright at the places their anchors move to, so the names stay
// on screen in every frame until a new picture has been placed. A name's
// image depends only on its text and the label scale (its letters start on
// a whole pixel), so the images of the last few pictures are kept and a new
// picture of a turned or moved view draws only the names they lack.
#pragma once

#include "MapLabels.h"
#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class MapLabelSprite
{
public:
    // Holds a reference of its own to `surface`.
    MapLabelSprite(cairo_surface_t* surface, const MapPlacedLabel& label, double left, double top);
    ~MapLabelSprite();
    MapLabelSprite(MapLabelSprite&& other) noexcept;
    MapLabelSprite& operator=(MapLabelSprite&& other) noexcept;
    MapLabelSprite(const MapLabelSprite&) = delete;
    MapLabelSprite& operator=(const MapLabelSprite&) = delete;

    // At rest: the image's corner where it was placed, moved by (dx, dy).
    void paintPlaced(cairo_t* cr, double dx, double dy) const;
    // Moving: the image's corner on whole pixels, as far from the anchor's
    // position in `view` as from the anchor where it was placed.
    void paintAt(cairo_t* cr, const MapView& view) const;

    cairo_surface_t* surface() const { return mSurface; }
    double left() const { return mLeft; }
    double top() const { return mTop; }

private:
    cairo_surface_t* mSurface;
    double mLatitude, mLongitude; // the anchor
    double mLeft, mTop;           // the image's corner where it was placed
    double mOffsetX, mOffsetY;    // that corner from the anchor then
};

// The names' images and ink extents by text and label scale, for the
// pictures one thread makes (it is not shared between threads).
class MapLabelImages
{
public:
    MapLabelImages();
    ~MapLabelImages();
    MapLabelImages(const MapLabelImages&) = delete;
    MapLabelImages& operator=(const MapLabelImages&) = delete;

    // A name's image and its corner from the text origin; an image cairo
    // cannot make is null.
    struct Image
    {
        cairo_surface_t* surface = nullptr;
        int left = 0, top = 0;
    };
    // The image of `text` at `labelScale`, drawn unless a picture of the
    // last kKeptPictures drew or used it. It lives while a sprite or the
    // store holds it.
    const Image& image(const std::string& text, double labelScale);
    // The ink extents of `text` at `labelScale`, measured unless a picture
    // of the last kKeptPictures measured or used it.
    const cairo_text_extents_t& ink(const std::string& text, double labelScale);
    // Ends a picture: drops the images the last kKeptPictures did not use.
    void endPicture();
    // A context with the label font at `labelScale`, for measuring names.
    cairo_t* measuring(double labelScale);
    std::size_t size() const;

    static constexpr std::size_t kKeptPictures = 4;

private:
    struct Kept
    {
        cairo_text_extents_t ink;
        bool drawn; // `image` made
        Image image;
        std::size_t lastPicture;
    };
    Kept& kept(const std::string& text, double labelScale);
    // By label scale (a picture has one), then text: a name is found by a
    // hash of its text alone, without a copy of it for the key.
    std::map<double, std::unordered_map<std::string, Kept>> mImages;
    std::size_t mPicture = 0;
    cairo_surface_t* mScratch; // measures the text
    cairo_t* mMeasure;
};

// The names placed for `view` (placeMapLabels), each in its image from `images`.
std::vector<MapLabelSprite> makeMapLabelSprites(const std::vector<OsmWay>& ways, const MapView& view,
                                                MapLabelImages& images);

/*
 * Names on the map are measured and drawn once per label scale, then reused from picture to
 * picture. makeMapLabelSprites drives one picture: placement asks MapLabelImages for ink extents,
 * each placed label gets its name's image, and endPicture then drops names long unused. Each
 * sprite holds its own cairo reference to the image, so it outlives that sweep. A sprite can be
 * painted where it was placed, or moved to follow its anchor in another view.
 */
#include "MapLabelSprites.h"

#include <cmath>
#include <iterator>
#include <utility>

// Keeps the image's corner twice: as placed, for paintPlaced, and relative to the label's anchor,
// for paintAt.
MapLabelSprite::MapLabelSprite(cairo_surface_t* surface, const MapPlacedLabel& label, double left, double top)
    : mSurface(cairo_surface_reference(surface)), mLatitude(label.latitude), mLongitude(label.longitude),
      mLeft(left), mTop(top), mOffsetX(left - label.anchorX), mOffsetY(top - label.anchorY)
{
}

MapLabelSprite::~MapLabelSprite()
{
    // Null once the sprite has been moved from.
    if (mSurface)
        cairo_surface_destroy(mSurface);
}

MapLabelSprite::MapLabelSprite(MapLabelSprite&& other) noexcept
    : mSurface(std::exchange(other.mSurface, nullptr)), mLatitude(other.mLatitude), mLongitude(other.mLongitude),
      mLeft(other.mLeft), mTop(other.mTop), mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY)
{
}

MapLabelSprite& MapLabelSprite::operator=(MapLabelSprite&& other) noexcept
{
    // The old image goes to `other`, whose destructor drops that reference.
    std::swap(mSurface, other.mSurface);
    mLatitude = other.mLatitude;
    mLongitude = other.mLongitude;
    mLeft = other.mLeft;
    mTop = other.mTop;
    mOffsetX = other.mOffsetX;
    mOffsetY = other.mOffsetY;
    return *this;
}

namespace {

void paintImage(cairo_t* cr, cairo_surface_t* surface, double x, double y)
{
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
}

} // namespace

void MapLabelSprite::paintPlaced(cairo_t* cr, double dx, double dy) const
{
    paintImage(cr, mSurface, mLeft + dx, mTop + dy);
}

void MapLabelSprite::paintAt(cairo_t* cr, const MapView& view) const
{
    double x, y;
    view.toCanvas(mLatitude, mLongitude, x, y);
    // Rounding puts the image's corner on a whole canvas pixel, so the letters are not blurred by
    // resampling; a position that is not finite paints nothing.
    if (std::isfinite(x) && std::isfinite(y))
        paintImage(cr, mSurface, std::round(x + mOffsetX), std::round(y + mOffsetY));
}

// The one-pixel surface exists only to give text measuring a context. mMeasure is created from
// mScratch, so mScratch must be declared first.
MapLabelImages::MapLabelImages()
    : mScratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), mMeasure(cairo_create(mScratch))
{
}

MapLabelImages::~MapLabelImages()
{
    for (auto& scale : mImages)
        for (auto& kept : scale.second)
            if (kept.second.image.surface)
                cairo_surface_destroy(kept.second.image.surface);
    cairo_destroy(mMeasure);
    cairo_surface_destroy(mScratch);
}

// Looking a name up also stamps it with the current picture, which is what keeps it through
// endPicture.
MapLabelImages::Kept& MapLabelImages::kept(const std::string& text, double labelScale)
{
    auto& names = mImages[labelScale];
    const auto found = names.find(text);
    if (found != names.end()) {
        found->second.lastPicture = mPicture;
        return found->second;
    }
    // Zeroed, so the name starts undrawn and without a surface; image() fills that in on first
    // request.
    Kept made{};
    cairo_text_extents(measuring(labelScale), text.c_str(), &made.ink);
    made.lastPicture = mPicture;
    return names.emplace(text, made).first->second;
}

std::size_t MapLabelImages::size() const
{
    std::size_t count = 0;
    for (const auto& scale : mImages)
        count += scale.second.size();
    return count;
}

const cairo_text_extents_t& MapLabelImages::ink(const std::string& text, double labelScale)
{
    return kept(text, labelScale).ink;
}

const MapLabelImages::Image& MapLabelImages::image(const std::string& text, double labelScale)
{
    Kept& name = kept(text, labelScale);
    if (name.drawn)
        return name.image;
    // Set before the attempt, so a name whose surface fails is not tried again while it is kept;
    // its null surface makes callers skip it.
    name.drawn = true;
    // The padding around the ink holds the halo; whole-pixel edges around
    // the whole-pixel origin keep the letters where the cache image has them.
    const cairo_text_extents_t& ink = name.ink;
    Image& made = name.image;
    // With a padding of 3, say, ink from 0.6 to 20.9 gives left = floor(-2.4) = -3 and right =
    // ceil(23.9) = 24, an image 27 wide with the text's origin at column 3.
    made.left = static_cast<int>(std::floor(ink.x_bearing - kMapLabelPadding));
    made.top = static_cast<int>(std::floor(ink.y_bearing - kMapLabelPadding));
    const int right = static_cast<int>(std::ceil(ink.x_bearing + ink.width + kMapLabelPadding));
    const int bottom = static_cast<int>(std::ceil(ink.y_bearing + ink.height + kMapLabelPadding));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - made.left, bottom - made.top);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        setMapLabelFont(cr, labelScale);
        drawMapLabel(cr, text.c_str(), -made.left, -made.top, labelScale);
        cairo_destroy(cr);
        made.surface = surface;
    } else {
        cairo_surface_destroy(surface);
    }
    return made;
}

cairo_t* MapLabelImages::measuring(double labelScale)
{
    // The font is set on every call because all scales share this one context.
    setMapLabelFont(mMeasure, labelScale);
    return mMeasure;
}

void MapLabelImages::endPicture()
{
    for (auto scale = mImages.begin(); scale != mImages.end();) {
        auto& names = scale->second;
        for (auto it = names.begin(); it != names.end();) {
            // If kKeptPictures were 2, a name last used in picture 5 would survive the ends of 5
            // and 6 and go at the end of 7.
            if (mPicture - it->second.lastPicture >= kKeptPictures) {
                if (it->second.image.surface)
                    cairo_surface_destroy(it->second.image.surface);
                it = names.erase(it);
            } else {
                ++it;
            }
        }
        scale = names.empty() ? mImages.erase(scale) : std::next(scale);
    }
    ++mPicture;
}

std::vector<MapLabelSprite> makeMapLabelSprites(const std::vector<OsmWay>& ways, const MapView& view,
                                                MapLabelImages& images)
{
    const double labelScale = mapLabelScale(view.zoom);
    const std::vector<MapPlacedLabel> placed = placeMapLabels(
        [&](const std::string& text, cairo_text_extents_t& ink) { ink = images.ink(text, labelScale); }, ways, view);
    std::vector<MapLabelSprite> sprites;
    for (const MapPlacedLabel& label : placed) {
        const MapLabelImages::Image& image = images.image(*label.text, labelScale);
        if (image.surface)
            sprites.emplace_back(image.surface, label, mapLabelPixel(label.textX) + image.left,
                                 mapLabelPixel(label.textY) + image.top);
    }
    // Must follow the loop, since `image` refers into entries this may erase.
    images.endPicture();
    return sprites;
}

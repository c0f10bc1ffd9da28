#include "MapLabelSprites.h"

#include <cmath>
#include <utility>

MapLabelSprite::MapLabelSprite(cairo_surface_t* surface, const MapPlacedLabel& label, double left, double top)
    : mSurface(surface), mLatitude(label.latitude), mLongitude(label.longitude), mLeft(left), mTop(top),
      mOffsetX(left - label.anchorX), mOffsetY(top - label.anchorY)
{
}

MapLabelSprite::~MapLabelSprite()
{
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

void MapLabelSprite::paintAt(cairo_t* cr, const MapProjection& project) const
{
    double x, y;
    project(mLatitude, mLongitude, x, y);
    if (std::isfinite(x) && std::isfinite(y))
        paintImage(cr, mSurface, std::round(x + mOffsetX), std::round(y + mOffsetY));
}

std::vector<MapLabelSprite> makeMapLabelSprites(const std::vector<OsmWay>& ways, const MapView& view)
{
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    setMapLabelFont(measure, view.zoom);
    const std::vector<MapPlacedLabel> placed = placeMapLabels(measure, ways, view);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);

    const double labelScale = mapLabelScale(view.zoom);
    std::vector<MapLabelSprite> sprites;
    for (const MapPlacedLabel& label : placed) {
        // Whole-pixel corners keep the letters where the cache image had them;
        // the padding holds the halo.
        const double left = std::floor(label.box.left), top = std::floor(label.box.top);
        const int width = static_cast<int>(std::ceil(label.box.right) - left);
        const int height = static_cast<int>(std::ceil(label.box.bottom) - top);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            continue;
        }
        cairo_t* cr = cairo_create(surface);
        setMapLabelFont(cr, view.zoom);
        drawMapLabel(cr, label.text->c_str(), label.textX - left, label.textY - top, labelScale);
        cairo_destroy(cr);
        sprites.emplace_back(surface, label, left, top);
    }
    return sprites;
}

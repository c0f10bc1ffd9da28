#include "MapCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

bool operator==(const MapCacheKey& a, const MapCacheKey& b)
{
    return a.track == b.track && a.view == b.view && a.revision == b.revision;
}

bool operator!=(const MapCacheKey& a, const MapCacheKey& b)
{
    return !(a == b);
}

MapCache::~MapCache()
{
    destroy();
}

bool MapCache::isReusableFor(const MapCacheKey& key) const
{
    const ViewState& a = key.view;
    const ViewState& b = mKey.view;
    return mSurface && key.track == mKey.track && key.revision == mKey.revision && a.mWidth == b.mWidth &&
           a.mHeight == b.mHeight && a.mZoom == b.mZoom && a.mAngleX == b.mAngleX && a.mAngleY == b.mAngleY &&
           a.mAngleZ == b.mAngleZ && a.mRotation == b.mRotation && std::fabs(a.mPanX - b.mPanX) <= 0.8 * a.mWidth &&
           std::fabs(a.mPanY - b.mPanY) <= 0.8 * a.mHeight;
}

bool MapCache::draw(cairo_t* cr, const MapCacheKey& key, const Render& render)
{
    const bool rebuilt = !isReusableFor(key);
    if (rebuilt)
        adopt(key, MapCache::render(key, render, std::exchange(mSurface, nullptr)));
    paint(cr, key);
    return rebuilt;
}

void MapCache::paint(cairo_t* cr, const MapCacheKey& key) const
{
    // An error surface as source would put the canvas context, which lives
    // on between frames, into an error state for good.
    if (!mSurface || cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_save(cr);
    cairo_set_source_surface(cr, mSurface, -key.view.mWidth + (key.view.mPanX - mKey.view.mPanX),
                             -key.view.mHeight + (key.view.mPanY - mKey.view.mPanY));
    cairo_paint(cr);
    cairo_restore(cr);
}

void MapCache::destroy()
{
    if (mSurface)
        cairo_surface_destroy(mSurface);
    mSurface = nullptr;
}

cairo_surface_t* MapCache::release()
{
    return std::exchange(mSurface, nullptr);
}

void MapCache::swap(MapCache& other) noexcept
{
    std::swap(mSurface, other.mSurface);
    std::swap(mKey, other.mKey);
}

void MapCache::adopt(const MapCacheKey& key, cairo_surface_t* surface)
{
    destroy();
    mKey = key;
    mSurface = surface;
}

namespace {

// The part of an image that may hold pixels, in image pixels: rows `top` to
// `bottom` (excluded) in bands of `band` rows, each band's columns [left,
// right); kept with the image as its user data.
struct DrawnPart
{
    struct Columns
    {
        int left, right;
    };
    int top, bottom, band;
    std::vector<Columns> bands;
};

const cairo_user_data_key_t kDrawnPart{};

void setDrawnPart(cairo_surface_t* image, DrawnPart part)
{
    auto* kept = new DrawnPart(std::move(part));
    if (cairo_surface_set_user_data(image, &kDrawnPart, kept, [](void* p) { delete static_cast<DrawnPart*>(p); }) !=
        CAIRO_STATUS_SUCCESS)
        delete kept;
}

// All of an image of `width` x `height` as one band.
DrawnPart wholeImage(int width, int height)
{
    return DrawnPart{0, height, height, {{0, width}}};
}

// Clears what the last drawing may have left: the part it noted, else all.
void clearDrawn(cairo_surface_t* image, int width, int height)
{
    const auto* noted = static_cast<const DrawnPart*>(cairo_surface_get_user_data(image, &kDrawnPart));
    const DrawnPart all = wholeImage(width, height);
    const DrawnPart& part = noted ? *noted : all;
    unsigned char* data = cairo_image_surface_get_data(image);
    const size_t stride = size_t(cairo_image_surface_get_stride(image));
    cairo_surface_flush(image);
    for (size_t i = 0; i < part.bands.size(); ++i) {
        const DrawnPart::Columns& c = part.bands[i];
        const int top = part.top + int(i) * part.band, bottom = std::min(top + part.band, part.bottom);
        if (c.left >= c.right || top >= bottom)
            continue;
        if (c.left == 0 && c.right == width) {
            std::memset(data + stride * size_t(top), 0, stride * size_t(bottom - top));
            continue;
        }
        for (int y = top; y < bottom; ++y)
            std::memset(data + stride * size_t(y) + 4 * size_t(c.left), 0, 4 * size_t(c.right - c.left));
    }
    cairo_surface_mark_dirty(image);
}

// Canvas coordinates to image pixels, a pixel more on every side.
int imagePixel(double at, double offset, int size, double outward)
{
    return int(std::clamp(std::floor(at + offset) + outward, 0.0, double(size)));
}

bool fits(cairo_surface_t* image, int width, int height)
{
    return cairo_surface_status(image) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(image) == width &&
           cairo_image_surface_get_height(image) == height && cairo_surface_get_reference_count(image) == 1;
}

} // namespace

cairo_surface_t* MapCache::render(const MapCacheKey& key, const Render& render, cairo_surface_t* reuse)
{
    const int width = 3 * key.view.mWidth, height = 3 * key.view.mHeight;
    cairo_surface_t* surface = nullptr;
    if (reuse && fits(reuse, width, height)) {
        surface = reuse;
        clearDrawn(surface, width, height);
    } else {
        if (reuse)
            cairo_surface_destroy(reuse);
        // An image cairo cannot make is an error surface: the canvas shows
        // no map until the key changes. A new image starts out transparent.
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
            return surface;
    }
    // Whatever `render` draws may lie anywhere, unless noted otherwise.
    setDrawnPart(surface, wholeImage(width, height));
    cairo_t* context = cairo_create(surface);
    cairo_translate(context, key.view.mWidth, key.view.mHeight);
    render(context);
    cairo_destroy(context);
    return surface;
}

void MapCache::noteDrawn(cairo_surface_t* image, const MapCacheKey& key, const MapDrawnRows& drawn)
{
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        return;
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    // The bands' rows start on the region's top, which lands on a whole row.
    const int top = imagePixel(drawn.region().top, key.view.mHeight, height, 0);
    DrawnPart part{top, height, MapDrawnRows::kBand, {}};
    part.bands.reserve(drawn.bands().size());
    for (const MapDrawnRows::Band& band : drawn.bands()) {
        if (!(band.left <= band.right))
            part.bands.push_back({0, 0});
        else
            part.bands.push_back({imagePixel(band.left, key.view.mWidth, width, -1),
                                  imagePixel(band.right, key.view.mWidth, width, 2)});
    }
    setDrawnPart(image, std::move(part));
}

/*
 * Shows one choice out of a list of labelled items and opens a popup list to change it. User input
 * and value changes meet in setSelectedIndex(), which stores the index and, when asked, sends
 * combobox_changed to the window. While the list is open, box and list point at each other;
 * closeDropDown(), onDropDownGone() and the destructor undo that link. The arrow comes from a
 * cache shared by the boxes, with one texture per renderer.
 */
#include "GuiComboBox.h"

#include "GuiComboBoxDropDown.h"
#include "GuiDrawColor.h"
#include "GuiTextureRetire.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"
#include "GuiWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace {

// A black down-pointing triangle, 9 wide and 5 high, one empty row above it.
const char* g_combo_arrow_down_xpm[] = {
    "9 9 2 1",
    ". c None",
    "# c #000000",
    ".........",
    "#########",
    ".#######.",
    "..#####..",
    "...###...",
    "....#....",
    ".........",
    ".........",
    ".........",
};

const int kTextInset = 3;
const int kArrowDarken = 15;
const int kArrowMinArea = 5;
const int kArrowMargin = 4;

// Lowers each colour channel by the given amount and stops at 0, as a Uint8 would wrap round: by
// 15, 20 becomes 5 and 10 becomes 0. Alpha is kept.
SDL_Color darkened(SDL_Color c, int by)
{
    auto channel = [by](Uint8 v) { return static_cast<Uint8>(v < by ? 0 : v - by); };
    return SDL_Color{channel(c.r), channel(c.g), channel(c.b), c.a};
}

const ComboArrowTexture& arrowFor(SDL_Renderer* renderer)
{
    auto& cache = ComboArrowCache();
    auto found = cache.find(renderer);
    if (found != cache.end())
        return found->second;
    GuiOnRendererDestroyed(&GuiComboBox::ReleaseArrowTexture);
    ComboArrowTexture entry;
    SDL_Surface* surface = IMG_ReadXPMFromArray(const_cast<char**>(g_combo_arrow_down_xpm));
    if (!surface) {
        SDL_Log("IMG_ReadXPMFromArray failed: %s", SDL_GetError());
    } else {
        entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (entry.texture) {
            entry.width = surface->w;
            entry.height = surface->h;
        } else {
            SDL_Log("SDL_CreateTextureFromSurface failed: %s", SDL_GetError());
        }
        SDL_FreeSurface(surface);
    }
    // A failed load is stored too, so it is not tried and logged again at each draw; renderArrow()
    // skips an entry without a texture.
    return cache.emplace(renderer, entry).first->second;
}

} // namespace

std::unordered_map<SDL_Renderer*, ComboArrowTexture>& ComboArrowCache()
{
    static std::unordered_map<SDL_Renderer*, ComboArrowTexture> cache;
    return cache;
}

// A texture belongs to its renderer, and the cache is keyed by the renderer's address. An entry
// left behind would hand a dead texture to a new renderer that happens to get the same address.
void GuiComboBox::ReleaseArrowTexture(SDL_Renderer* renderer)
{
    auto& cache = ComboArrowCache();
    auto found = cache.find(renderer);
    if (found == cache.end())
        return;
    if (found->second.texture)
        SDL_DestroyTexture(found->second.texture);
    cache.erase(found);
}

GuiComboBox::GuiComboBox(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg, SDL_Color text,
                         TTF_Font* font, int dropDownHeight)
    : GuiObject(parent, id, x, y, w, h, bg), mFont(font), mBgColor(bg), mTextColor(text),
      mDropDownHeight(dropDownHeight)
{
}

GuiComboBox::~GuiComboBox()
{
    // An open list outlives the box by up to one destroy pass.
    if (mDropDown)
        mDropDown->mOwner = nullptr;
}

// ---- Choices and selection ----------------------------------------------------

int GuiComboBox::addItem(int id, const std::string& label)
{
    mItems.push_back(Item{id, label});
    // With nothing selected, an add selects the first item, not the new one: after a deselection
    // in a box of three items, adding a fourth selects index 0. No command is sent for it.
    if (mSelected < 0)
        mSelected = 0;
    invalidate();
    return itemCount() - 1;
}

void GuiComboBox::clear()
{
    mItems.clear();
    mSelected = -1;
    invalidate();
}

void GuiComboBox::setSelectedIndex(int index, bool notify)
{
    // An index out of range clears the selection and sends no command, even with notify set.
    if (index < 0 || index >= itemCount()) {
        mSelected = -1;
        invalidate();
        return;
    }
    mSelected = index;
    invalidate();
    // Sent after the index is stored, so a handler that asks the box gets the new choice. The
    // command carries the item's id, not its index, and is sent also when the same item is chosen
    // again.
    if (notify && mWindow)
        mWindow->dispatchCommand(combobox_changed, mId, mItems[static_cast<size_t>(index)].id, this);
}

void GuiComboBox::setSelectedId(int id, bool notify)
{
    // The first item with the id wins; an unknown id leaves the selection as it was.
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].id == id) {
            setSelectedIndex(static_cast<int>(i), notify);
            return;
        }
}

int GuiComboBox::getSelectedId() const
{
    return mSelected >= 0 && mSelected < itemCount() ? mItems[static_cast<size_t>(mSelected)].id : -1;
}

std::string GuiComboBox::getSelectedLabel() const
{
    return mSelected >= 0 && mSelected < itemCount() ? mItems[static_cast<size_t>(mSelected)].label : std::string();
}

bool GuiComboBox::getValueText(std::string& out) const
{
    out = getSelectedLabel();
    return true;
}

bool GuiComboBox::setValueText(const std::string& label)
{
    // An empty text means no selection and is applied silently, whereas a matching label below
    // sends the command. An unknown label changes nothing and returns false.
    if (label.empty()) {
        setSelectedIndex(-1, false);
        return true;
    }
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].label == label) {
            setSelectedIndex(static_cast<int>(i), true);
            return true;
        }
    return false;
}

// ---- Drop-down ----------------------------------------------------------------

void GuiComboBox::openDropDown()
{
    if (mOpen || !mWindow || mItems.empty())
        return;
    auto* list = new GuiComboBoxDropDown(mParent, mId, mX, mY + mH, mW, mDropDownHeight, mBgColor, mFont);
    list->mOwner = this;
    // The list is filled once, here: items added to the box while it is open do not reach it.
    for (const Item& item : mItems)
        list->addItem(item.id, item.label);
    if (mSelected >= 0)
        list->setSelectedIndex(mSelected);
    // The box's position is in window coordinates already; the window adds its own.
    list->mX -= mWindow->mX;
    list->mY -= mWindow->mY;
    mWindow->addChild(list);
    mWindow->openPopup(list);
    list->mFocused = true;
    mOpen = true;
    mDropDown = list;
    invalidate();
}

void GuiComboBox::closeDropDown(bool)
{
    if (!mOpen)
        return;
    // The window tells us (onDropDownGone) when it pops the list.
    if (mDropDown && mWindow)
        mWindow->closeTopPopup(true);
    // Repeats what onDropDownGone() does, for the case that there was no list or window to report
    // the closing.
    mOpen = false;
    mDropDown = nullptr;
    invalidate();
}

void GuiComboBox::onDropDownSelected(int index)
{
    // The command goes out before the list is closed, so its handler still finds the box open.
    setSelectedIndex(index, true);
    closeDropDown(true);
}

void GuiComboBox::onDropDownGone(GuiComboBoxDropDown* dropDown)
{
    // A late notice about an earlier list must not close the one open now.
    if (mDropDown != dropDown)
        return;
    // However the list went (a click elsewhere, the window losing focus), the
    // box is closed now and the next click opens it again.
    mDropDown = nullptr;
    mOpen = false;
    invalidate();
}

void GuiComboBox::loseFocus()
{
    closeDropDown(true);
}

// ---- Input ----------------------------------------------------------------------

void GuiComboBox::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    const SDL_Event& r = *ev.raw;
    if (r.type == SDL_MOUSEBUTTONDOWN && r.button.button == SDL_BUTTON_LEFT) {
        // The right and bottom edges are outside: a box at x = 10, 100 wide, takes 10 to 109.
        const bool inside =
            r.button.x >= mX && r.button.x < mX + mW && r.button.y >= mY && r.button.y < mY + mH;
        mFocused = inside;
        if (!inside)
            return;
        if (mOpen)
            closeDropDown(true);
        else
            openDropDown();
    } else if (r.type == SDL_KEYDOWN && mFocused && !mOpen) {
        // Reached only while the list is closed, so a key never moves the selection behind an open
        // list.
        handleKeyDown(r.key.keysym.sym);
    }
}

void GuiComboBox::handleKeyDown(SDL_Keycode key)
{
    switch (key) {
    case SDLK_RETURN:
    case SDLK_SPACE:
    case SDLK_DOWN:
        openDropDown();
        break;
    case SDLK_UP:
        // Up steps back without opening the list and stops at the first item; Down opens the list
        // instead of stepping.
        if (mSelected > 0)
            setSelectedIndex(mSelected - 1, true);
        break;
    default:
        break;
    }
}

// ---- Drawing ----------------------------------------------------------------------

void GuiComboBox::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    renderBackground(renderer);
    renderText(renderer);
    renderArrow(renderer);
}

void GuiComboBox::renderBackground(SDL_Renderer* renderer)
{
    const SDL_Rect box{mX, mY, mW, mH};
    GuiSetDrawColor(renderer, mBgColor);
    SDL_RenderFillRect(renderer, &box);
    GuiSetDrawColor(renderer, mBorderColor);
    SDL_RenderDrawRect(renderer, &box);
}

void GuiComboBox::renderText(SDL_Renderer* renderer)
{
    if (!mFont || mSelected < 0 || mSelected >= itemCount())
        return;
    // Leaves three pixels on either side of the text: with a width of 120 and an arrow area of 20
    // the room is 94, so the text covers 3 to 96 and the arrow area starts at 100.
    const int room = mW - mArrowWidth - 6;
    if (room <= 0)
        return;
    // Cut to what fits in the box before rendering, then copy only the room left
    // of the arrow: a long label is cut off, never shrunk.
    const std::string& label = mItems[static_cast<size_t>(mSelected)].label;
    const GuiTextRange span = GuiFitTextRange(mFont, label, 0, mW - kTextInset);
    GuiTextTexture text(renderer, mFont, label.substr(0, span.length), mTextColor, mW - kTextInset);
    if (text)
        text.copyTo(mX + kTextInset, mY + (mH - text.height()) / 2, std::min(text.width(), room));
}

void GuiComboBox::renderArrow(SDL_Renderer* renderer)
{
    const int a = mArrowWidth;
    const SDL_Rect area{mX + mW - a, mY, a, mH};
    GuiSetDrawColor(renderer, darkened(mBgColor, kArrowDarken));
    SDL_RenderFillRect(renderer, &area);
    GuiSetDrawColor(renderer, mBorderColor);
    SDL_RenderDrawLine(renderer, mX + mW - a, mY, mX + mW - a, mY + mH - 1);
    const ComboArrowTexture& arrow = arrowFor(renderer);
    // Without a texture or enough space, the darkened area and its dividing line stand alone.
    if (!arrow.texture || arrow.width <= 0 || arrow.height <= 0 || a < kArrowMinArea || mH < kArrowMinArea)
        return;
    // The smaller ratio keeps the proportions, and the cap of 1 keeps the arrow from being
    // enlarged. In an area 10 wide and 20 high, the 9-pixel picture gets the scale 6/9 and is
    // drawn 6 by 6, with two pixels free at each side.
    const float scale = std::min({1.0f, static_cast<float>(a - kArrowMargin) / arrow.width,
                                  static_cast<float>(mH - kArrowMargin) / arrow.height});
    const int dw = static_cast<int>(std::floor(arrow.width * scale + 0.5f));
    const int dh = static_cast<int>(std::floor(arrow.height * scale + 0.5f));
    const SDL_Rect dst{mX + mW - a + a / 2 - dw / 2, mY + mH / 2 - dh / 2, dw, dh};
    SDL_RenderCopy(renderer, arrow.texture, nullptr, &dst);
}

void GuiComboBox::refreshLayout()
{
}

bool GuiComboBox::wantsRenderCache() const
{
    // The drawn picture may be kept between frames, so whatever changes the items or the selection
    // has to call invalidate(), as the methods above do.
    return true;
}

const char* GuiComboBox::className() const
{
    return "GuiComboBox";
}

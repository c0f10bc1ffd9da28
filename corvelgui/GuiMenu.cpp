/*
 * Lays out a column of command items, tracks one highlighted row and turns a release or key press
 * into a command. addItem sizes the menu, and hitTestItem maps the pointer back to a row by the
 * same border and row height that render uses. Mouse and key input meet in highlight and activate,
 * with -1 standing for no item. activate closes the popups through the window before it dispatches
 * the item's id.
 */
#include "GuiMenu.h"

#include "GuiDrawColor.h"
#include "GuiFontFallback.h"
#include "GuiMenuBar.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"
#include "GuiWindow.h"

#include <algorithm>

namespace {

const SDL_Color kOutline{0, 0, 0, 255};
const SDL_Color kText{0, 0, 0, 255};
const SDL_Color kHighlight{0, 0, 150, 255};
const SDL_Color kHighlightText{255, 255, 255, 255};
const int kBorder = 2;
const int kTextInset = 12;

} // namespace

GuiMenu::GuiMenu(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, TTF_Font* font)
    : GuiObject(parent, id, x, y, w, h, color), mFont(font), mMinWidth(w)
{
    // Rows are the font's line skip plus 6; without a usable font the default height stays.
    if (mFont && TTF_FontLineSkip(mFont) > 0)
        mRowHeight = TTF_FontLineSkip(mFont) + 6;
}

int GuiMenu::addItem(int id, const std::string& label)
{
    mItems.push_back(Item{id, label});
    // Starts again from the smallest width and measures the labels without their markers. A widest
    // text of 100 gives 124 with an inset on both sides, unless mMinWidth is larger.
    int widest = mMinWidth;
    for (const Item& item : mItems) {
        std::string text;
        int pos = 0;
        int len = 0;
        parse_mnemonic(item.label, text, pos, len);
        int w = 0;
        if (GuiSizeText(mFont, text, &w, nullptr))
            widest = std::max(widest, w + 2 * kTextInset);
    }
    mW = widest;
    // Three rows of 20 give 64: the rows plus the border above and below.
    mH = itemCount() * mRowHeight + 2 * kBorder;
    invalidate();
    return itemCount() - 1;
}

int GuiMenu::hitTestItem(int x, int y) const
{
    // The top border has to be refused here, since dividing a small negative offset would round to
    // row 0. The bottom border needs no test: it yields a row equal to itemCount, which becomes
    // -1.
    if (x < mX || x >= mX + mW || y < mY + kBorder || mRowHeight <= 0)
        return -1;
    const int row = (y - mY - kBorder) / mRowHeight;
    return row < itemCount() ? row : -1;
}

bool GuiMenu::keepWhenPopped() const
{
    return mOwnedByMenuBar;
}

void GuiMenu::onPopupClosed()
{
    // Clears the highlight so that a menu kept by its bar opens again with no item lit.
    mHighlighted = -1;
    invalidate();
}

void GuiMenu::highlight(int index)
{
    // Pointer motion within one row calls this repeatedly; returning here spares a redraw for each
    // step.
    if (index == mHighlighted)
        return;
    mHighlighted = index;
    invalidate();
}

void GuiMenu::activate(int index)
{
    // A release outside the items, or Return with nothing highlighted, arrives as -1 and leaves
    // the menu open.
    if (index < 0 || index >= itemCount())
        return;
    GuiWindow* window = mWindow;
    const int command = mItems[static_cast<size_t>(index)].id;
    // Closed first, so the command's handler finds the window without popups.
    if (window) {
        window->closeAllPopups(true);
        window->dispatchCommand(menu, command, 0, this);
    }
}

void GuiMenu::handleKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_DOWN:
        // The empty test keeps the modulo from dividing by zero. From -1 Down goes to item 0, and
        // from the last item it wraps to the first.
        if (!mItems.empty())
            highlight((mHighlighted + 1) % itemCount());
        break;
    case SDLK_UP:
        if (!mItems.empty())
            highlight(mHighlighted <= 0 ? itemCount() - 1 : mHighlighted - 1);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        activate(mHighlighted);
        break;
    case SDLK_LEFT:
        // mMenuBar is null until a bar opens this menu, and then Left and Right do nothing.
        if (mMenuBar)
            mMenuBar->openPrevTopMenu();
        break;
    case SDLK_RIGHT:
        if (mMenuBar)
            mMenuBar->openNextTopMenu();
        break;
    case SDLK_ESCAPE:
        if (mWindow)
            mWindow->closeAllPopups(true);
        break;
    default:
        break;
    }
}

void GuiMenu::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    const SDL_Event& r = *ev.raw;
    switch (r.type) {
    case SDL_MOUSEMOTION:
        // Moving off the items gives -1, which removes the highlight.
        highlight(hitTestItem(r.motion.x, r.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        highlight(hitTestItem(r.button.x, r.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // The release of the press that opened the menu lands on the title: nothing.
        activate(hitTestItem(r.button.x, r.button.y));
        break;
    case SDL_KEYDOWN:
        handleKey(r.key.keysym.sym);
        break;
    default:
        break;
    }
}

void GuiMenu::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const SDL_Rect box{mX, mY, mW, mH};
    GuiSetDrawColor(renderer, mColor);
    SDL_RenderFillRect(renderer, &box);
    GuiSetDrawColor(renderer, kOutline);
    SDL_RenderDrawRect(renderer, &box);
    for (int i = 0; i < itemCount(); ++i) {
        const int top = mY + kBorder + i * mRowHeight;
        const bool lit = i == mHighlighted;
        if (lit) {
            const SDL_Rect band{mX + kBorder, top, mW - 2 * kBorder, mRowHeight};
            GuiSetDrawColor(renderer, kHighlight);
            SDL_RenderFillRect(renderer, &band);
        }
        std::string text;
        int pos = 0;
        int len = 0;
        // The markers are stripped by the same parser as for the bar's titles, but no underline is
        // drawn in the rows.
        parse_mnemonic(mItems[static_cast<size_t>(i)].label, text, pos, len);
        // The room runs from the text's left inset to the inner edge of the right border; a longer
        // text is cut to fit.
        const int room = mW - kTextInset - kBorder;
        const GuiTextRange span = GuiFitTextRange(mFont, text, 0, room);
        GuiTextTexture label(renderer, mFont, text.substr(0, span.length), lit ? kHighlightText : kText, room);
        if (label)
            label.copyTo(mX + kTextInset, top + (mRowHeight - label.height()) / 2);
    }
}

bool GuiMenu::wantsRenderCache() const
{
    return true;
}

const char* GuiMenu::className() const
{
    return "GuiMenu";
}

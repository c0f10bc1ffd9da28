/*
 * Lays titles side by side and opens the menu of one of them as a popup of the window.
 * refreshLayout gives every title its x and width, and drawing, hit testing and the popup's
 * position rely on them. Presses, pointer motion, the neighbour keys of GuiMenu and lookups by
 * label all lead to openTopMenuIndex, which replaces the open popup and records mOpenIndex. That
 * index is -1 while no menu is open; onPopupsReset puts it back, and renderTitle highlights the
 * title it names.
 */
#include "GuiMenuBar.h"

#include "GuiDrawColor.h"
#include "GuiFontFallback.h"
#include "GuiMenu.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"
#include "GuiWindow.h"

#include <algorithm>
#include <cstdio>

namespace {

const SDL_Color kBarColor{255, 255, 255, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kOpenFill{0, 0, 150, 255};
const SDL_Color kOpenOutline{160, 160, 200, 255};
const SDL_Color kOpenText{255, 255, 255, 255};
const int kTextInset = 12;

// Reads the length of a UTF-8 character from its lead byte: 0xC3 gives 2. A stray continuation or
// invalid byte counts as 1, so the parser still moves forward.
int utf8Length(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// No font, an empty text or a failed measurement gives 0, so callers can add the result without a
// check.
int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0;
    if (!font || text.empty() || !GuiSizeText(font, text, &w, nullptr))
        return 0;
    return w;
}

} // namespace

// Copies the label character by character, dropping single markers and noting where the character
// after one lands in the output. "&File" gives "File" with pos 0 and len 1; "A && &B" gives "A &
// B" with pos 4. With several markers the last one wins, and a marker at the very end marks
// nothing.
void parse_mnemonic(const std::string& label, std::string& text, int& pos, int& len)
{
    text.clear();
    pos = -1;
    len = 0;
    bool marked = false;
    for (size_t i = 0; i < label.size();) {
        // Capped at the bytes left, so a character cut off at the end of the label cannot push i
        // past its size.
        const size_t n = std::min(static_cast<size_t>(utf8Length(static_cast<unsigned char>(label[i]))),
                                  label.size() - i);
        if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') {
            text += '&';
            i += 2;
            marked = false;
            continue;
        }
        if (label[i] == '&') {
            marked = true;
            ++i;
            continue;
        }
        if (marked) {
            pos = static_cast<int>(text.size());
            len = static_cast<int>(n);
            marked = false;
        }
        text.append(label, i, n);
        i += n;
    }
}

GuiMenuBar::GuiMenuBar(GuiObject* parent, int id, SDL_Color color, std::string text, TTF_Font* font)
    : GuiObject(parent, id, -1, -1, -1, -1, color), mText(std::move(text)), mFont(font), mNormalColor(color)
{
    // Starting geometry; refreshLayout replaces the width with the parent's, while the height
    // stays 25.
    mX = mBaseX = 0;
    mY = mBaseY = 0;
    mW = 100;
    mH = 25;
}

GuiMenuBar::~GuiMenuBar()
{
    // A menu still on the popup stack must leave it before it is deleted.
    if (mOpenIndex >= 0 && mWindow)
        mWindow->closeAllPopups(false);
    for (TopMenu& top : mMenus)
        delete top.menu;
}

void GuiMenuBar::addTopMenu(const std::string& label, GuiMenu* menu)
{
    mMenus.push_back(TopMenu{label, menu, 0, 0});
    refreshLayout();
}

bool GuiMenuBar::openTopMenuIndex(unsigned index)
{
    // Refused before anything is closed, so a bad index or a title without a menu leaves an open
    // menu as it is.
    if (index >= mMenus.size() || !mWindow || !mMenus[index].menu)
        return false;
    GuiMenu* menu = mMenus[index].menu;
    SDL_StopTextInput();
    menu->mOwnedByMenuBar = true;
    menu->mMenuBar = this;
    menu->mParent = mWindow;
    // Closed before mOpenIndex is set, so that an onPopupsReset during the close cannot wipe the
    // new index.
    mWindow->closeAllPopups(false);
    // Window coordinates; the window adds its own position when it adopts the menu.
    menu->mX = mMenus[index].x - mWindow->mX;
    // The menu's top meets the bar's lower edge: with the window and the bar both at 100 and a
    // height of 25, this is 25.
    menu->mY = mY + mH - mWindow->mY;
    mOpenIndex = static_cast<int>(index);
    invalidate();
    mWindow->openPopup(menu);
    return true;
}

bool GuiMenuBar::openTopMenuLabel(const std::string& label)
{
    // Compares the raw label, so "&" markers must be included; the first match is used.
    for (size_t i = 0; i < mMenus.size(); ++i)
        if (mMenus[i].label == label)
            return openTopMenuIndex(static_cast<unsigned>(i));
    return false;
}

bool GuiMenuBar::openNextTopMenu()
{
    if (mMenus.empty())
        return false;
    const size_t count = mMenus.size();
    // With three titles, 2 wraps to 0; with no menu open the first title is chosen.
    const size_t next = mOpenIndex < 0 ? 0 : (static_cast<size_t>(mOpenIndex) + 1) % count;
    return openTopMenuIndex(static_cast<unsigned>(next));
}

bool GuiMenuBar::openPrevTopMenu()
{
    if (mMenus.empty())
        return false;
    const size_t count = mMenus.size();
    // count is added before 1 is taken away because size_t cannot go below zero: from title 0 of
    // three, (0 + 3 - 1) % 3 is 2.
    const size_t prev = mOpenIndex < 0 ? count - 1 : (static_cast<size_t>(mOpenIndex) + count - 1) % count;
    return openTopMenuIndex(static_cast<unsigned>(prev));
}

int GuiMenuBar::hitTopIndex(int x, int y) const
{
    if (y < mY || y >= mY + mH)
        return -1;
    for (size_t i = 0; i < mMenus.size(); ++i)
        if (x >= mMenus[i].x && x < mMenus[i].x + mMenus[i].w)
            return static_cast<int>(i);
    return -1;
}

bool GuiMenuBar::partRect(const std::string& part, SDL_Rect& rect) const
{
    if (part.empty())
        return false;
    // A part is found by its menu's mName, not by the title's label, so a title without a menu
    // cannot be found.
    for (const TopMenu& top : mMenus)
        if (top.menu && top.menu->mName == part) {
            rect = SDL_Rect{top.x, mY, top.w, mH};
            return true;
        }
    return false;
}

void GuiMenuBar::refreshLayout()
{
    if (mParent)
        mW = mParent->mW;
    // Titles are packed from 0 without gaps: texts 30 and 40 wide give widths 54 and 64, at x 0
    // and 54. The padding of 24 equals kTextInset on both sides.
    int x = 0;
    for (TopMenu& top : mMenus) {
        std::string text;
        int pos = 0;
        int len = 0;
        parse_mnemonic(top.label, text, pos, len);
        top.x = x;
        top.w = textWidth(mFont, text) + kTitlePadding;
        x += top.w;
    }
    invalidate();
}

void GuiMenuBar::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const SDL_Rect bar{mX, mY, mW, mH};
    GuiSetDrawColor(renderer, kBarColor);
    SDL_RenderFillRect(renderer, &bar);
    GuiSetDrawColor(renderer, kBlack);
    SDL_RenderDrawLine(renderer, mX, mY + mH - 1, mX + mW - 1, mY + mH - 1);
    for (size_t i = 0; i < mMenus.size(); ++i)
        renderTitle(renderer, i);
}

void GuiMenuBar::renderTitle(SDL_Renderer* renderer, size_t index)
{
    const TopMenu& top = mMenus[index];
    const bool open = static_cast<int>(index) == mOpenIndex;
    if (open) {
        const SDL_Rect r{mX + top.x, mY, top.w, mH};
        GuiSetDrawColor(renderer, kOpenFill);
        SDL_RenderFillRect(renderer, &r);
        GuiSetDrawColor(renderer, kOpenOutline);
        SDL_RenderDrawRect(renderer, &r);
    }
    std::string text;
    int pos = 0;
    int len = 0;
    parse_mnemonic(top.label, text, pos, len);
    const int tx = mX + top.x + kTextInset;
    // The room reaches to the right end of the bar, not of the title.
    const GuiTextRange span = GuiFitTextRange(mFont, text, 0, mX + mW - tx);
    GuiTextTexture label(renderer, mFont, text.substr(0, span.length), open ? kOpenText : kBlack, mX + mW - tx);
    if (!label)
        return;
    const int ty = mY + (mH - label.height()) / 2;
    label.copyTo(tx, ty);
    // No underline when nothing is marked or when fitting cut the marked character off.
    if (pos < 0 || static_cast<size_t>(pos + len) > span.length)
        return;
    // The underline starts after the measured width of the text before the mark, which is 0 for a
    // mark on the first character. Its end is inclusive, hence the - 1.
    const int ux = tx + textWidth(mFont, text.substr(0, static_cast<size_t>(pos)));
    const int uw = textWidth(mFont, text.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
    GuiSetDrawColor(renderer, kBlack);
    SDL_RenderDrawLine(renderer, ux, ty + label.height() - 2, ux + uw - 1, ty + label.height() - 2);
}

void GuiMenuBar::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    const SDL_Event& r = *ev.raw;
    switch (r.type) {
    case SDL_MOUSEMOTION:
        // Motion only switches between menus; the first one has to be opened by a press or a call.
        if (mOpenIndex >= 0) {
            const int i = hitTopIndex(r.motion.x, r.motion.y);
            if (i >= 0 && i != mOpenIndex)
                openTopMenuIndex(static_cast<unsigned>(i));
        }
        break;
    case SDL_MOUSEBUTTONDOWN: {
        const int i = hitTopIndex(r.button.x, r.button.y);
        if (i >= 0)
            openTopMenuIndex(static_cast<unsigned>(i));
        break;
    }
    case SDL_MOUSEBUTTONUP:
        mPressed = false;
        mColor = mNormalColor;
        std::fputs("MENU UP\n", stdout);
        std::fflush(stdout);
        break;
    default:
        break;
    }
}

// Returns true only if the pointer is over a title other than the open one and that title's menu
// was opened.
bool GuiMenuBar::takePopupMotion(int x, int y)
{
    if (mOpenIndex < 0)
        return false;
    const int i = hitTopIndex(x, y);
    if (i < 0 || i == mOpenIndex)
        return false;
    return openTopMenuIndex(static_cast<unsigned>(i));
}

void GuiMenuBar::onPopupsReset()
{
    // Only the open state is forgotten; the menus stay in mMenus for the next opening.
    mOpenIndex = -1;
    invalidate();
}

bool GuiMenuBar::wantsRenderCache() const
{
    return true;
}

const char* GuiMenuBar::className() const
{
    return "GuiMenuBar";
}

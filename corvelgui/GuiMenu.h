#pragma once
// GuiMenu: the drop-down of one menu-bar title, shown as a window popup. Its
// items are texts with command ids; the pointer or Up/Down highlight one, and
// a release over an item or Return closes the menus and sends `menu` with the
// item's id as source id. Escape closes without a command; Left and Right open
// the menu of the neighbouring title of the bar that opened it.
#include "GuiObject.h"

#include <SDL_ttf.h>

#include <string>
#include <vector>

class GuiMenuBar;

class GuiMenu : public GuiObject
{
public:
    struct Item
    {
        int id;
        std::string label;
    };

    // w is the smallest width; the menu widens to its widest item and its
    // height follows the number of items.
    GuiMenu(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, TTF_Font* font);

    int addItem(int id, const std::string& label);
    int itemCount() const { return static_cast<int>(mItems.size()); }
    int rowHeight() const { return mRowHeight; }
    // The item under a window point, or -1.
    int hitTestItem(int x, int y) const;

    bool keepWhenPopped() const override;
    void onPopupClosed() override;
    void handleEvent(GuiEvent& ev) override;
    void render(SDL_Renderer* renderer) override;
    bool wantsRenderCache() const override;
    const char* className() const override;

    std::vector<Item> mItems;
    TTF_Font* mFont;
    int mRowHeight = 20;
    int mMinWidth;
    int mHighlighted = -1;
    // Set by the menu bar before it opens the menu: the window then detaches
    // the popped menu instead of deleting it.
    bool mOwnedByMenuBar = false;
    GuiMenuBar* mMenuBar = nullptr;

private:
    void highlight(int index);
    void activate(int index);
    void handleKey(SDL_Keycode key);
};

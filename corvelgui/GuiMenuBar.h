#pragma once
// GuiMenuBar: a row of top-level menu titles across the top of a window.
// Clicking a title opens its GuiMenu as a popup of the window under it; while a
// menu is open, moving the pointer over another title switches to that menu.
// An "&" in a title marks the next character, which is drawn underlined ("&&"
// is a plain ampersand). The bar owns its menus; the window detaches a popped
// menu instead of deleting it.
#include "GuiObject.h"

#include <SDL_ttf.h>

#include <string>
#include <vector>

class GuiMenu;

// The display text of a label without its markers, and the byte position and
// UTF-8 length of the marked character (-1 and 0 when none).
void parse_mnemonic(const std::string& label, std::string& text, int& pos, int& len);

class GuiMenuBar : public GuiObject
{
public:
    struct TopMenu
    {
        std::string label;
        GuiMenu* menu;
        int x;
        int w;
    };

    static constexpr int kTitlePadding = 24;

    GuiMenuBar(GuiObject* parent, int id, SDL_Color color, std::string text, TTF_Font* font);
    ~GuiMenuBar() override;

    // Takes ownership of the menu (it may be null: a title without menu).
    void addTopMenu(const std::string& label, GuiMenu* menu);
    bool openTopMenuIndex(unsigned index);
    bool openTopMenuLabel(const std::string& label);
    bool openNextTopMenu();
    bool openPrevTopMenu();
    int hitTopIndex(int x, int y) const;

    bool partRect(const std::string& part, SDL_Rect& rect) const override;
    void refreshLayout() override;
    void render(SDL_Renderer* renderer) override;
    void handleEvent(GuiEvent& ev) override;
    bool takePopupMotion(int x, int y) override;
    void onPopupsReset() override;
    bool wantsRenderCache() const override;
    const char* className() const override;

    std::vector<TopMenu> mMenus;
    std::string mText;
    bool mPressed = false;
    TTF_Font* mFont;
    SDL_Color mNormalColor;
    int mOpenIndex = -1;

private:
    void renderTitle(SDL_Renderer* renderer, size_t index);
};

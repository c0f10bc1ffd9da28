#pragma once
// GuiComboBox: a closed box showing the selected label and an arrow; a click
// opens a GuiComboBoxDropDown under it as a popup of the window, and choosing
// an entry there sends `combobox_changed` (param: the entry's id). The
// drop-down belongs to the window; the box only points at it while it exists.
#include "GuiObject.h"

#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <vector>

class GuiComboBoxDropDown;

// The arrow image made once per renderer; a null texture means making it failed
// (the attempt is not repeated for that renderer).
struct ComboArrowTexture
{
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

std::unordered_map<SDL_Renderer*, ComboArrowTexture>& ComboArrowCache();

class GuiComboBox : public GuiObject
{
public:
    struct Item
    {
        int id;
        std::string label;
    };

    GuiComboBox(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg, SDL_Color text, TTF_Font* font,
                int dropDownHeight);
    ~GuiComboBox() override;

    int addItem(int id, const std::string& label);
    void clear();
    void setSelectedIndex(int index, bool notify);
    void setSelectedId(int id, bool notify);
    int getSelectedIndex() const { return mSelected; }
    int getSelectedId() const;
    std::string getSelectedLabel() const;
    int itemCount() const { return static_cast<int>(mItems.size()); }

    bool getValueText(std::string& out) const override;
    bool setValueText(const std::string& label) override;

    void openDropDown();
    void closeDropDown(bool unused);
    void onDropDownSelected(int index);
    GuiComboBoxDropDown* getDropDown() const { return mDropDown; }
    // The window took the drop-down off its popup stack (an outside click, the
    // window losing focus): it is deleted next, so the box lets go of it. The
    // box stays marked open, so its next click only closes.
    void onDropDownGone(GuiComboBoxDropDown* dropDown);

    void loseFocus() override;
    void handleEvent(GuiEvent& ev) override;
    void render(SDL_Renderer* renderer) override;
    void renderBackground(SDL_Renderer* renderer);
    void renderText(SDL_Renderer* renderer);
    void renderArrow(SDL_Renderer* renderer);
    void refreshLayout() override;
    bool wantsRenderCache() const override;
    const char* className() const override;

    // Destroys the arrow texture cached for that renderer (a renderer hook).
    static void ReleaseArrowTexture(SDL_Renderer* renderer);

    std::vector<Item> mItems;
    int mSelected = -1;
    TTF_Font* mFont;
    SDL_Color mBgColor;
    SDL_Color mTextColor;
    SDL_Color mBorderColor{80, 80, 80, 255};
    bool mOpen = false;
    GuiComboBoxDropDown* mDropDown = nullptr;
    int mDropDownHeight;
    int mArrowWidth = 18;

private:
    void handleKeyDown(SDL_Keycode key);
};

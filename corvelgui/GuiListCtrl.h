#pragma once
// GuiListCtrl: a single-column, scrollable list of texts, each with the caller's
// id, with at most one selected row. It sends no commands; its owner reads the
// selection. Rows are measured only when the scroll layout is recomputed, which
// addItem defers to the next draw.
#include "GuiScrollView.h"

#include <SDL_ttf.h>

#include <string>
#include <vector>

class GuiListCtrl : public GuiScrollView
{
public:
    struct Item
    {
        int id;
        std::string text;
    };

    static constexpr int kScrollBarThickness = 14;

    GuiListCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg, TTF_Font* font);

    int addItem(int id, const std::string& text);
    void clear();
    const Item* getItem(int index) const;
    const Item* getSelectedItem() const;
    int getSelectedId() const;
    int getSelectedIndex() const { return mSelected; }
    int itemCount() const { return static_cast<int>(mItems.size()); }
    // Out of range clears the selection; otherwise selects and scrolls it into view.
    void setSelectedIndex(int index);

    bool getValueText(std::string& out) const override;
    bool setValueText(const std::string& text) override;

    void scrollToTop();
    void ensureSelectionVisible();
    int updateMetrics();
    void refreshLayout() override;
    void updateScrollbarsLayout();
    // The row under a window point, or -1.
    int hitTestItemIndex(int x, int y) const;

    void render(SDL_Renderer* renderer) override;
    void renderItems(SDL_Renderer* renderer);
    void handleMouseMotion(const SDL_MouseMotionEvent& e) override;
    void handleMouseButtonDown(const SDL_MouseButtonEvent& e) override;
    void handleMouseWheel(const SDL_MouseWheelEvent& e) override;

    const char* className() const override;

    std::vector<Item> mItems;
    int mSelected = -1;
    int mRowHeight = 20;
    TTF_Font* mFont;
    bool mLayoutStale = true;
    SDL_Color mBgColor;
    SDL_Color mTextColor{0, 0, 0, 255};
    SDL_Color mSelBgColor{0, 120, 215, 255};
    SDL_Color mSelTextColor{255, 255, 255, 255};

protected:
    void onScrolled() override;

private:
    // The widest row text, measured again only after the rows changed: wheel
    // and drag re-lay out on every step, the measuring pass runs once.
    int contentWidth();
    int mContentWidth = 0;
    bool mWidthStale = true;
    int contentHeight() const { return static_cast<int>(mItems.size()) * mRowHeight; }
    int viewWidth() const { return widthBesideBars(); }
    int viewHeight() const { return heightAboveBars(); }
    void renderRow(SDL_Renderer* renderer, int row, int top, int viewW);
};

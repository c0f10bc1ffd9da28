#pragma once
// GuiTreeListCtrl: a multi-column tree. A header row with the column titles,
// under it one row per shown item with one text per column; items nest under
// parents with a twisty (a box with a plus or minus) to expand and collapse
// them. Selecting a row sends `treelist_selected`, toggling a twisty
// `treelist_expanded`. Scrolls with a vertical and a horizontal bar.
//
// The shown rows are kept precomputed (mVisibleOrder) and rebuilt only when the
// structure or an expansion changes, so drawing, scrolling and hit tests are
// index arithmetic whatever the number of items. Takes no keyboard input.
#include "GuiScrollView.h"
#include "GuiTextLineCache.h"
#include "GuiTreeOrder.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

class GuiTreeListCtrl : public GuiScrollView
{
public:
    struct Column
    {
        std::string title;
        int width = 0;
    };
    using Item = GuiTreeItem;

    static constexpr int kScrollBarThickness = 14;
    static constexpr int kIndent = 16;
    static constexpr int kTwistySize = 8;
    static constexpr int kTextInset = 4;

    GuiTreeListCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg, TTF_Font* font);

    // Columns
    int addColumn(const std::string& title, int width);
    void setColumnWidth(int index, int width);
    const Column* getColumn(int index) const;
    int totalColumnsWidth() const;

    // Items; a parent index out of range makes a root. Returns the new item index.
    int addItem(int parentIndex, int id, const std::vector<std::string>& cells);
    const Item* getItem(int index) const;
    const Item* getSelectedItem() const;
    int getSelectedId() const;
    int getItemIndexAtRow(int row) const;
    // Removes the items (the columns stay), the selection and the scrolling.
    void clear();

    // Selection and expansion
    void setSelectedIndex(int index, bool notify);
    void setExpanded(int index, bool expanded, bool notify);
    bool isExpanded(int index) const;
    void ensureSelectionVisible();
    void scrollToTop();

    // The first cells from the root down, "/" between them, "/" and "\" escaped.
    std::string itemPath(int index) const;
    bool getValueText(std::string& out) const override;
    // Selects the first item with that path, expanding its ancestors.
    bool setValueText(const std::string& path) override;

    // Layout and drawing
    int updateMetrics();
    void updateScrollbarsLayout();
    void refreshLayout() override;
    void render(SDL_Renderer* renderer) override;
    void renderHeader(SDL_Renderer* renderer);
    void renderRows(SDL_Renderer* renderer);

    // Input
    void handleMouseMotion(const SDL_MouseMotionEvent& e) override;
    void handleMouseButtonDown(const SDL_MouseButtonEvent& e) override;
    void handleMouseWheel(const SDL_MouseWheelEvent& e) override;
    int hitTestRow(int x, int y) const;
    bool hitTestTwisty(int x, int itemIndex) const;

    const char* className() const override;

    std::vector<Column> mColumns;
    std::vector<Item> mItems;
    std::vector<int> mRoots;
    std::vector<int> mVisibleOrder;
    int mSelected = -1;
    int mRowHeight = 20;
    TTF_Font* mFont;

    SDL_Color mBgColor;
    SDL_Color mTextColor{0, 0, 0, 255};
    SDL_Color mSelBgColor{0, 120, 215, 255};
    SDL_Color mSelTextColor{255, 255, 255, 255};
    SDL_Color mHeaderBgColor{225, 225, 225, 255};
    SDL_Color mHeaderTextColor{0, 0, 0, 255};
    SDL_Color mGridColor{210, 210, 210, 255};
    SDL_Color mTwistyColor{90, 90, 90, 255};
    // Rows that did not change are copied, not shaped again, every frame.
    GuiTextLineCache mTextLines;

protected:
    void onScrolled() override;

private:
    bool validIndex(int index) const { return index >= 0 && index < static_cast<int>(mItems.size()); }
    int headerHeight() const;
    int viewWidth() const;
    int viewHeight() const;
    int contentHeight() const;
    void rebuildVisibleOrder();
    void sendCommand(int cmdId, int index);
    void renderRow(SDL_Renderer* renderer, int row, int top, const SDL_Rect& body);
    void renderTwisty(SDL_Renderer* renderer, int bx, int top, bool expanded);
    // One line of text at (x, vertically centred in the row at top), cut to `clip`.
    void renderText(SDL_Renderer* renderer, const std::string& text, int x, int top, const SDL_Rect& clip,
                    SDL_Color color);
};

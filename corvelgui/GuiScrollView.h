#pragma once
// GuiScrollView: the base of the controls that scroll their content under a
// vertical and a horizontal bar (the list, the tree list, the text field). It
// holds the two offsets and the two bars, decides which bars the content needs,
// and turns a press on a bar, a drag of its thumb and the wheel into offsets;
// the control says how big its content is, where its view lies and what a
// change of the offsets means for it (onScrolled).
#include "GuiObject.h"
#include "GuiScrollBar.h"

#include <SDL.h>

class GuiScrollView : public GuiObject
{
public:
    // Sideways, a wheel notch and the overlap of a page.
    static constexpr int kHorizontalStep = 40;
    // Down, a wheel notch of a control that has no rows or lines to step by.
    static constexpr int kWheelStepWithoutRows = 16;

    GuiScrollView(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, int barThickness);

    // The mouse events, to the four handlers below.
    void handleEvent(GuiEvent& ev) override;
    // The wheel scrolls it; its drawing is worth caching.
    bool wantsMouseWheel() const override { return true; }
    bool wantsRenderCache() const override { return true; }

    int mScrollX = 0;
    int mScrollY = 0;
    GuiScrollBar mVScroll{GuiScrollBar::Vertical};
    GuiScrollBar mHScroll{GuiScrollBar::Horizontal};

protected:
    virtual void handleMouseMotion(const SDL_MouseMotionEvent&) {}
    virtual void handleMouseButtonDown(const SDL_MouseButtonEvent&) {}
    // A release ends a thumb drag.
    virtual void handleMouseButtonUp(const SDL_MouseButtonEvent&) { endBarDrags(); }
    virtual void handleMouseWheel(const SDL_MouseWheelEvent&) {}
    // The offsets changed: the control lays out and redraws.
    virtual void onScrolled() = 0;
    // The vertical offset a control keeps: the text field keeps whole lines.
    virtual int snapScrollY(int y) const { return y; }

    // The control's width and height less the bars that show.
    int widthBesideBars() const;
    int heightAboveBars() const;
    // Shows the bars the content needs in `area` (a horizontal one only when
    // `horizontal`), ends the drag of a bar that goes, clamps the offsets and
    // lays the shown bars out along the area's right and bottom edges.
    void layoutBars(const SDL_Rect& area, int contentW, int contentH, bool horizontal);
    // A press at (x, y) on a shown bar: on the thumb a drag begins, on the track
    // the offset moves by a page (the view less one step: `stepY` down, the
    // horizontal step sideways). False when the press missed both bars.
    bool pressOnBars(int x, int y, int stepY);
    // The offset under a dragged thumb; false while no thumb is dragged.
    bool dragBars(int x, int y, int contentW, int contentH);
    void endBarDrags();
    // A wheel notch moves `stepY` down (kWheelStepWithoutRows when it is not
    // positive) and kHorizontalStep sideways; with Shift also sideways.
    void wheelBars(const SDL_MouseWheelEvent& e, int stepY);
    void renderBars(SDL_Renderer* renderer) const;

private:
    const int mBarThickness;
};

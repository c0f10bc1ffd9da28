#pragma once
// GuiComboBoxDropDown: the popup list of an open combo box. Up and Down move
// the highlight; a click on a new row or Return commits the row to the box that
// opened it; Escape closes without a change. It lives only while the box is open and tells the box when the window
// takes it off the popup stack.
#include "GuiListCtrl.h"

class GuiComboBox;

class GuiComboBoxDropDown : public GuiListCtrl
{
public:
    using GuiListCtrl::GuiListCtrl;

    void handleEvent(GuiEvent& ev) override;
    void onPopupClosed() override;
    GuiObject* popupOpener() const override;
    const char* className() const override;

    GuiComboBox* mOwner = nullptr;

private:
    void commit(int index);
    void moveHighlight(int by);
    void close();
};

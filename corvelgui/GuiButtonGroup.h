#pragma once
// GuiButtonGroup: makes a set of toggle buttons mutually exclusive. A press on a
// member turns every other member off. The group must outlive its buttons.
#include <vector>

class GuiButton;

class GuiButtonGroup
{
public:
    void add(GuiButton* b);
    // The first member that is pressed, or null.
    GuiButton* getSelected();
    void onButtonToggled(GuiButton* b, bool pressed);

    std::vector<GuiButton*> mButtons;
};

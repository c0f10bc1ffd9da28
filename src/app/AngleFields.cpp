// The three angle fields, the rotation buttons and the perspective list.
#include "RovantaEngine.h"

#include "Locale.h"
#include "NavigationLogic.h"

#include "GuiComboBox.h"
#include "GuiTextCtrl.h"
#include "GuiWindow.h"

#include <stdexcept>
#include <string>

namespace {

const int kCustomPerspective = 5;
// mView.mAngleZ of the named perspectives "Reset", "North-side", "East-side",
// "South-side" and "West-side".
const int kPerspectiveZ[] = {0, 180, 90, 0, 270};

void selectQuietly(GuiComboBox* box, int index)
{
    if (box && box->getSelectedIndex() != index) {
        box->setSelectedIndex(index, false);
        box->invalidate();
    }
}

} // namespace

bool RovantaEngine::angleInputFocused() const
{
    for (const GuiTextCtrl* field : {mAngleXInput, mAngleYInput, mAngleZInput})
        if (field && field->mFocused)
            return true;
    return false;
}

void RovantaEngine::applyAngleInputs()
{
    if (mFreeCursorMode)
        setCursor(mCursor);
    const std::pair<GuiTextCtrl*, int*> fields[] = {
        {mAngleXInput, &mView.mAngleX}, {mAngleYInput, &mView.mAngleY}, {mAngleZInput, &mView.mAngleZ}};
    try {
        for (const auto& [field, angle] : fields)
            if (field)
                *angle = NavigationLogic::parseAngle(field->mText);
    } catch (const std::logic_error&) {
        // Not a number, extra characters, or a number too large for an int:
        // the fields before stay applied, the rest keep their angles.
        updateAngleInputs();
        setStatus(_("Invalid angle; enter a whole number and press Enter"));
        requestFrame();
        return;
    }
    selectQuietly(mPerspective, kCustomPerspective);
    updateAngleInputs();
    if (mCenterCursorEnabled)
        centerOnCursor();
    setStatus(_("Angles applied: X ") + std::to_string(mView.mAngleX) + _("°, Y ") + std::to_string(mView.mAngleY) +
              _("°, Z ") + std::to_string(mView.mAngleZ) + _("°"));
    requestFrame();
}

void RovantaEngine::leaveAngleInputs()
{
    updateAngleInputs();
    if (mWindow && mWindow->main_window)
        mWindow->main_window->setFocus(nullptr);
    requestFrame();
}

void RovantaEngine::rotateAngle(int& angle, int delta)
{
    if (mFreeCursorMode)
        setCursor(mCursor);
    angle = NavigationLogic::normalizeAngle(angle + delta);
    selectQuietly(mPerspective, kCustomPerspective);
    updateAngleInputs();
    if (mCenterCursorEnabled)
        centerOnCursor();
    requestFrame();
}

void RovantaEngine::applyPerspective(int perspective)
{
    if (mFreeCursorMode)
        setCursor(mCursor);
    // "Custom" is what the list shows after a manual turn; choosing it keeps
    // the angles in force.
    if (perspective >= 0 && perspective < kCustomPerspective) {
        mView.mAngleX = 0;
        mView.mAngleY = 0;
        mView.mAngleZ = kPerspectiveZ[perspective];
    }
    updateAngleInputs();
    if (mCenterCursorEnabled)
        centerOnCursor();
    setStatus(_("Perspective: ") + (mPerspective ? mPerspective->getSelectedLabel() : std::string()));
    requestFrame();
}

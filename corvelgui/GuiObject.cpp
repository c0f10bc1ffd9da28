/*
 * Supplies the neutral behaviour a control inherits until it overrides a hook: queries answer no
 * or null, notifications do nothing, and render fills the box with mColor. The members tie drawing
 * to the window: invalidate sets mDirty and asks the engine for a frame, and requestDestroy hands
 * the object to its window's queue. formatValue and parseValue turn values into text and back,
 * independent of the user's locale.
 */
#include "GuiObject.h"

#include "GuiEngine.h"
#include "GuiWindow.h"
#include "GuiTextureRetire.h"

#include <locale>
#include <sstream>

GuiObject::GuiObject(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color)
    : mX(x), mY(y), mBaseX(x), mBaseY(y), mW(w), mH(h), mParent(parent), mId(id), mColor(color)
{
}

GuiObject::~GuiObject()
{
    // The renderer is reached through the window, so mWindow must be null or still valid when a
    // child with a cache texture is deleted.
    if (mCacheTexture && mWindow && mWindow->mAppWindow && mWindow->mAppWindow->renderer)
        retireTexture(mWindow->mAppWindow->renderer, mCacheTexture);
    mCacheTexture = nullptr;
}

GuiObject* GuiObject::tooltipTarget()
{
    return this;
}

GuiObject* GuiObject::findByName(const std::string& name)
{
    // The empty check keeps a search for "" from matching an object that has no name.
    return (!name.empty() && name == mName) ? this : nullptr;
}

bool GuiObject::partRect(const std::string&, SDL_Rect&) const
{
    return false;
}

bool GuiObject::findPart(const std::string& part, GuiObject*& obj, SDL_Rect& rect)
{
    // partRect is virtual, so a control that overrides it alone is found here too; obj is set only
    // on success.
    if (!partRect(part, rect))
        return false;
    obj = this;
    return true;
}

bool GuiObject::getValueText(std::string&) const
{
    return false;
}

bool GuiObject::setValueText(const std::string&)
{
    return false;
}

bool GuiObject::getValueTextOf(const std::string&, std::string&) const
{
    return false;
}

bool GuiObject::setValueTextOf(const std::string&, const std::string&)
{
    return false;
}

GuiObject* GuiObject::objectAt(int x, int y)
{
    // The right and bottom edges are outside: mX 10 with mW 5 takes x from 10 to 14, and a box of
    // zero size is never hit.
    return (x >= mX && x < mX + mW && y >= mY && y < mY + mH) ? this : nullptr;
}

bool GuiObject::wantsMouseWheel() const
{
    return false;
}

GuiObject* GuiObject::wheelTargetAt(int, int)
{
    return wantsMouseWheel() ? this : nullptr;
}

bool GuiObject::wantsRenderCache() const
{
    return false;
}

bool GuiObject::lookChanged() const
{
    return mDirty || !wantsRenderCache();
}

bool GuiObject::coversBox() const
{
    return false;
}

const char* GuiObject::className() const
{
    return "GuiObject";
}

void GuiObject::update(unsigned int)
{
}

void GuiObject::render(SDL_Renderer* renderer)
{
    SDL_Rect r{mX, mY, mW, mH};
    SDL_SetRenderDrawColor(renderer, mColor.r, mColor.g, mColor.b, mColor.a);
    SDL_RenderFillRect(renderer, &r);
}

void GuiObject::resize(SDL_Renderer*, int w, int h)
{
    mW = w;
    mH = h;
}

void GuiObject::handleEvent(GuiEvent&)
{
}

void GuiObject::onMouseEnter(int, int)
{
}

void GuiObject::onMouseLeave()
{
}

void GuiObject::loseFocus()
{
}

void GuiObject::windowResized(SDL_Renderer*, int, int, int, int) {}

void GuiObject::refreshLayout()
{
}

void GuiObject::onPopupClosed()
{
}

GuiObject* GuiObject::popupOpener() const
{
    return nullptr;
}

bool GuiObject::keepWhenPopped() const
{
    return false;
}

bool GuiObject::takePopupMotion(int, int)
{
    return false;
}

void GuiObject::onPopupsReset()
{
}

void GuiObject::invalidate()
{
    mDirty = true;
    GuiEngine::requestFrame();
}

void GuiObject::requestDestroy()
{
    // An object that has no window has no queue to join, so the call then does nothing.
    if (mWindow)
        mWindow->enqueueDestroy(this);
}

void GuiObject::setTooltip(const std::string& text)
{
    mTooltip = text;
}

std::string GuiObject::formatValue(double v)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Fifteen significant digits keep 0.1 as "0.1"; seventeen would print 0.10000000000000001.
    out.precision(15);
    out << v;
    return out.str();
}

bool GuiObject::parseValue(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double v = 0;
    if (!(in >> v))
        return false;
    // The number must reach the end of the text: "12 " is refused for its trailing space. On
    // failure out keeps its old value.
    if (in.peek() != std::char_traits<char>::eof())
        return false;
    out = v;
    return true;
}

bool GuiObject::parseValue(const std::string& text, bool& out)
{
    if (text == "1" || text == "true") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false") {
        out = false;
        return true;
    }
    return false;
}

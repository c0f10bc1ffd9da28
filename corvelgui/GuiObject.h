// GuiObject: the base of everything inside a toolkit window, plus the event
// record (GuiEvent) that carries raw SDL input and toolkit commands.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

class GuiObject;
class GuiWindow;

// Command parameters carry ids and, where a control needs it, pointers.
using gui_param = intptr_t;

enum GuiEventType
{
    GE_RawSDL = 0,
    GE_Command = 1
};

// Command ids sent by controls through GuiWindow::dispatchCommand.
enum GuiCommandId
{
    button = 1000,
    menu = 1001,
    image_panel = 1002,
    combobox_changed = 1003,
    slider_changed = 1004,
    modal_closed = 9999,
    propertygrid_changed = 1015,
    treelist_selected = 1016,
    treelist_expanded = 1017
};

inline constexpr std::pair<const char*, int> GUI_COMMANDS[] = {
    {"button", button},
    {"menu", menu},
    {"image_panel", image_panel},
    {"combobox_changed", combobox_changed},
    {"slider_changed", slider_changed},
    {"modal_closed", modal_closed},
    {"propertygrid_changed", propertygrid_changed},
    {"treelist_selected", treelist_selected},
    {"treelist_expanded", treelist_expanded},
};

struct GuiCommandPayload
{
    int cmd_id = 0;
    int source_id = 0;
    gui_param param = 0;
    GuiObject* source = nullptr;
};

struct GuiEvent
{
    int type = GE_RawSDL;
    Uint32 window_id = 0;
    GuiCommandPayload cmd;
    const SDL_Event* raw = nullptr;
    int x = 0;
    int y = 0;
    GuiObject* mEventObject = nullptr;
    int mId = -1;
};

class GuiObject
{
public:
    GuiObject(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color);
    GuiObject(const GuiObject&) = delete;
    GuiObject& operator=(const GuiObject&) = delete;

    virtual GuiObject* tooltipTarget();
    virtual GuiObject* findByName(const std::string& name);
    virtual bool partRect(const std::string& part, SDL_Rect& rect) const;
    virtual bool findPart(const std::string& part, GuiObject*& obj, SDL_Rect& rect);
    virtual bool getValueText(std::string& out) const;
    virtual bool setValueText(const std::string& text);
    virtual bool getValueTextOf(const std::string& part, std::string& out) const;
    virtual bool setValueTextOf(const std::string& part, const std::string& text);
    virtual GuiObject* objectAt(int x, int y);
    virtual bool wantsMouseWheel() const;
    virtual GuiObject* wheelTargetAt(int x, int y);
    virtual bool wantsRenderCache() const;
    // Whether its look may differ from what the window drew last: after
    // invalidate(), and always for an object without a render cache (it need
    // not announce its changes).
    virtual bool lookChanged() const;
    // Whether render() sets every pixel of its box (nothing under it shows).
    virtual bool coversBox() const;
    virtual const char* className() const;
    virtual void update(unsigned int nowMs);
    virtual void render(SDL_Renderer* renderer);
    virtual void resize(SDL_Renderer* renderer, int w, int h);
    virtual void handleEvent(GuiEvent& ev) = 0;
    virtual void onMouseEnter(int localX, int localY);
    virtual void onMouseLeave();
    virtual void loseFocus();
    virtual void refreshLayout();
    // The window holding this object changed from oldW x oldH to w x h; objects
    // that follow the window's size adjust themselves here. Default: nothing.
    virtual void windowResized(SDL_Renderer* renderer, int oldW, int oldH, int w, int h);
    virtual ~GuiObject();

    // Popup hooks, so the window names no control. A popup taken off the
    // window's stack (it is deleted or detached next) hears onPopupClosed; one
    // that answers keepWhenPopped is detached instead of deleted (its owner
    // keeps it for the next opening). While a popup is active the window offers
    // each child the pointer's motion first (takePopupMotion: true when the
    // child switched popups itself); when all popups close with a reset every
    // child hears onPopupsReset. A popup names the control that opened it
    // (popupOpener): a press on that control that closes the popup does only that.
    virtual void onPopupClosed();
    virtual GuiObject* popupOpener() const;
    virtual bool keepWhenPopped() const;
    virtual bool takePopupMotion(int x, int y);
    virtual void onPopupsReset();

    // Marks the look as changed (the render cache redraws) and asks for a frame.
    void invalidate();
    // Deletion is deferred to the window's next destroy-queue pass.
    void requestDestroy();
    void setTooltip(const std::string& text);

    static std::string formatValue(double v);
    static bool parseValue(const std::string& text, double& out);
    static bool parseValue(const std::string& text, bool& out);

    int mX, mY;
    int mBaseX, mBaseY;
    int mW, mH;
    GuiObject* mParent;
    GuiWindow* mWindow = nullptr;
    int mId;
    SDL_Color mColor;
    bool mFocused = false;
    std::string mTooltip;
    std::string mName;
    SDL_Texture* mCacheTexture = nullptr;
    bool mDirty = true;
};

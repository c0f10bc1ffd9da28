// GuiEngine under SDL's dummy video driver: start-up, window creation and
// destruction, modality, commands and the text focus.
#include "GuiEngine.h"
#include "GuiWindow.h"
#include "IEditable.h"
#include "gui_test_support.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"
#include "GuiPlatform.h"
#include "GuiTextureRetire.h"

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using namespace guitest;

namespace {
// An object that can take the text focus and also records the events it receives. The engine
// stores the focus as an IEditable pointer, so the tests cast the object to that base before
// comparing.
class EditableObject : public RecordingObject, public IEditable
{
public:
    using RecordingObject::RecordingObject;
};

// Gives each test a fresh engine on the dummy driver. The engine owns the windows it creates, so
// tests keep plain pointers and must not use them after destroying the window or the engine.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment has to be prepared first, because the engine's constructor already
        // starts up video and fonts.
        prepareEngine("dummy");
        engine = std::make_unique<RecordingEngine>();
    }
    void TearDown() override { engine.reset(); }

    AppWindow* makeWindow(const char* title = "test", int w = 320, int h = 240)
    {
        return engine->createAppWindow(engine.get(), title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                       SDL_WINDOW_HIDDEN, SDL_Color{200, 200, 200, 255});
    }

    std::unique_ptr<RecordingEngine> engine;
};
} // namespace

TEST_F(EngineTest, StartsWithTheDefaultFontAndFace)
{
    EXPECT_NE(GuiDefaultFont, nullptr);
    ASSERT_NE(GuiDefaultFace, nullptr);
    // Without a selected Unicode charmap, FreeType could not look up glyphs by code point.
    EXPECT_NE(GuiDefaultFace->charmap, nullptr);
    EXPECT_EQ(GuiDefaultFace->charmap->encoding, FT_ENCODING_UNICODE);
    EXPECT_NE(ft, nullptr);
    EXPECT_EQ(engine->mFullscreenKey, SDLK_F11);
    EXPECT_EQ(engine->mTargetFps, 60);
    TTF_Font* other = GuiOpenFontAtSize(20);
    ASSERT_NE(other, nullptr);
    EXPECT_GT(TTF_FontHeight(other), TTF_FontHeight(GuiDefaultFont));
    // A font opened at another size belongs to the caller, who must close it while the engine
    // still lives.
    TTF_CloseFont(other);
}

TEST_F(EngineTest, WindowUnderTheDummyDriverGetsASoftwareRendererAndIsRegistered)
{
    AppWindow* aw = makeWindow("Rovanta", 320, 240);
    ASSERT_NE(aw, nullptr);
    ASSERT_NE(aw->renderer, nullptr) << "the accelerated request falls back to software";
    EXPECT_NE(aw->id, 0u);
    EXPECT_EQ(aw->title, "Rovanta");
    EXPECT_EQ(aw->gui_engine, engine.get());
    EXPECT_EQ(aw->w, 320);
    EXPECT_EQ(aw->h, 240);
    // The colour passed to makeWindow, 200, goes to the GuiWindow checked below. The AppWindow's
    // own background is a separate value.
    EXPECT_EQ(aw->background.r, 20);
    ASSERT_NE(aw->main_window, nullptr);
    EXPECT_EQ(aw->main_window->mAppWindow, aw);
    EXPECT_EQ(aw->main_window->mEngine, engine.get());
    EXPECT_EQ(aw->main_window->mW, 320);
    EXPECT_EQ(aw->main_window->mColor.r, 200);
    EXPECT_EQ(engine->mWindows.at(aw->id), aw);
    ASSERT_EQ(GuiGlobalWindowList.size(), 1u);
    EXPECT_EQ(GuiGlobalWindowList[0], aw);
    EXPECT_EQ(GuiFindWindowById(aw->id), aw);
    EXPECT_EQ(GuiFindWindowById(aw->id + 1000), nullptr);
    EXPECT_EQ(engine->mActiveWindowId, aw->id);
    EXPECT_EQ(engine->activeAppWindow(), aw);
    // This entry leads from an SDL window back to its AppWindow.
    EXPECT_EQ(SDL_GetWindowData(aw->window, "AppWindow"), aw);
    ASSERT_NE(aw->pixels, nullptr);
    // Rows are packed at four bytes per pixel: 320 pixels make 1280 bytes, with no padding.
    EXPECT_EQ(cairo_image_surface_get_stride(aw->csurface), 320 * 4);
    EXPECT_EQ(cairo_status(aw->cr), CAIRO_STATUS_SUCCESS);

    AppWindow* second = makeWindow("second");
    EXPECT_EQ(engine->mActiveWindowId, aw->id) << "the first window stays active";
    ASSERT_EQ(GuiGlobalWindowList.size(), 2u);
    EXPECT_EQ(GuiGlobalWindowList[1], second);
}

TEST_F(EngineTest, ResizeRemakesTheDrawingSurfaceOnlyForARealChange)
{
    AppWindow* aw = makeWindow();
    // The buffer's address is kept to detect a remake: a resize to the current size must leave it
    // the same.
    unsigned char* pixels = aw->pixels;
    GuiEngine::resizeAppWindow(aw, 320, 240);
    EXPECT_EQ(aw->pixels, pixels);
    // A zero or negative side and a null window are ignored, so the width below is still 320.
    GuiEngine::resizeAppWindow(aw, 0, 100);
    GuiEngine::resizeAppWindow(aw, 100, -1);
    GuiEngine::resizeAppWindow(nullptr, 100, 100);
    EXPECT_EQ(aw->w, 320);
    GuiEngine::resizeAppWindow(aw, 200, 100);
    EXPECT_EQ(aw->w, 200);
    EXPECT_EQ(aw->h, 100);
    EXPECT_EQ(cairo_image_surface_get_width(aw->csurface), 200);
    // The new surface has rows of 200 * 4 = 800 bytes.
    EXPECT_EQ(cairo_image_surface_get_stride(aw->csurface), 800);
    EXPECT_EQ(aw->main_window->mW, 320) << "callers resize the GuiWindow themselves";
}

TEST_F(EngineTest, DestroyWindowMovesTheActiveIdAndForgetsTheMainWindow)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    const Uint32 mainId = main->id;
    const Uint32 dialogId = dialog->id;
    MainAppWindow = main;
    // The sum of both ids plus 100 is larger than either, so it names no window, and the call
    // reports false.
    EXPECT_FALSE(engine->destroyWindow(dialogId + mainId + 100));
    ASSERT_TRUE(engine->destroyWindow(mainId));
    EXPECT_EQ(MainAppWindow, nullptr);
    // The first window was the active one, so its removal hands the active id to the window that
    // remains.
    EXPECT_EQ(engine->mActiveWindowId, dialogId);
    EXPECT_EQ(engine->mWindows.count(mainId), 0u);
    ASSERT_EQ(GuiGlobalWindowList.size(), 1u);
    EXPECT_EQ(GuiGlobalWindowList[0], dialog);
    // The id was unregistered by the first call, so a second destroy finds nothing and reports
    // false.
    EXPECT_FALSE(engine->destroyWindow(mainId));
}

TEST_F(EngineTest, DestroyWindowDestroysItsRetiredTexturesFirst)
{
    AppWindow* aw = makeWindow();
    SDL_Texture* t = SDL_CreateTexture(aw->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    ASSERT_NE(t, nullptr);
    retireTexture(aw->renderer, t);
    // The renderer's address is copied because aw is gone after destroyWindow. Afterwards it
    // serves only as a key for the lookup and is not drawn with.
    SDL_Renderer* renderer = aw->renderer;
    ASSERT_TRUE(GuiTextureIsRetired(renderer, t));
    engine->destroyWindow(aw->id);
    EXPECT_FALSE(GuiTextureIsRetired(renderer, t));
}

TEST_F(EngineTest, DestroyRequestsWaitForProcessing)
{
    AppWindow* aw = makeWindow();
    const Uint32 id = aw->id;
    engine->requestDestroy(id);
    // Asking twice for the same window is allowed: one processing pass removes it and leaves no
    // request behind.
    engine->requestDestroy(id);
    // The window must outlive the request, so code still running inside one of its handlers does
    // not lose it.
    EXPECT_EQ(engine->mWindows.count(id), 1u);
    engine->processDestroyRequests();
    EXPECT_EQ(engine->mWindows.count(id), 0u);
    EXPECT_TRUE(engine->mDestroyRequests.empty());
}

TEST_F(EngineTest, CommandsCarryTheWindowAndAreDroppedWhileAnotherWindowIsModal)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    auto* source = main->main_window->addChild(new RecordingObject(5, 0, 0, 10, 10));
    static int marker;
    // The address of a static object gives a value of full pointer width, which would be cut short
    // if the parameter passed through a 32-bit int on a 64-bit platform.
    const gui_param pointer = reinterpret_cast<gui_param>(&marker);

    main->main_window->dispatchCommand(button, 5, pointer, source);
    main->main_window->dispatchCommand(image_panel, 6, -7, nullptr);
    // This is a snapshot of two commands. Later checks call commands() again to see new ones.
    auto cmds = engine->commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].cmd_id, 1000);
    EXPECT_EQ(cmds[0].source_id, 5);
    EXPECT_EQ(cmds[0].param, pointer) << "a pointer-sized parameter passes unchanged";
    EXPECT_EQ(cmds[0].source, source);
    EXPECT_EQ(cmds[1].source, main->main_window) << "no source: the window itself";
    EXPECT_EQ(cmds[1].param, -7);
    EXPECT_EQ(engine->events[0].ev.window_id, main->id);
    EXPECT_EQ(engine->events[0].window, main);
    // A command is not an input event: it carries no event object, an id of -1 and no raw SDL
    // event.
    EXPECT_EQ(engine->events[0].ev.mEventObject, nullptr);
    EXPECT_EQ(engine->events[0].ev.mId, -1);
    EXPECT_FALSE(engine->events[0].hasRaw);

    engine->openModal(dialog->main_window);
    main->main_window->dispatchCommand(button, 5, 0, source);
    EXPECT_EQ(engine->commands().size(), 2u) << "dropped while the dialog is modal";
    // Commands from the modal window itself still pass, so the dialog can report its own closing.
    // This makes the third command.
    dialog->main_window->dispatchCommand(modal_closed, 1, 0, nullptr);
    ASSERT_EQ(engine->commands().size(), 3u);
    EXPECT_EQ(engine->commands()[2].cmd_id, modal_closed);
}

TEST_F(EngineTest, OpenModalSavesTheTextFocusAndCancelsOtherCaptures)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    auto* field = main->main_window->addChild(new EditableObject(1, 0, 0, 100, 20));
    // The press at (5, 5) lies inside the field, which covers 100 by 20 from the origin. It sets
    // both the text focus and the mouse capture that openModal has to deal with.
    send(*main->main_window, mouseDown(main->id, 5, 5));
    ASSERT_EQ(engine->mTextFocus, static_cast<IEditable*>(field));
    ASSERT_EQ(main->main_window->mCapture, field);

    engine->openModal(dialog->main_window);
    EXPECT_EQ(engine->mModalWindow, dialog->main_window);
    EXPECT_EQ(engine->mTextFocus, nullptr);
    EXPECT_EQ(engine->mSavedTextFocus, static_cast<IEditable*>(field));
    EXPECT_EQ(main->main_window->mCapture, nullptr);
    EXPECT_EQ(field->count(SDL_MOUSEBUTTONUP), 1) << "the capture ends with a synthesized release";

    // The dialog is destroyed without being closed first, so destroyWindow has to end the modal
    // state by itself.
    engine->destroyWindow(dialog->id);
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_EQ(engine->mTextFocus, static_cast<IEditable*>(field)) << "destroying the modal window restores it";
}

TEST_F(EngineTest, TextFocusFollowsTheWindowFocusAndDies)
{
    AppWindow* main = makeWindow("main");
    GuiWindow& w = *main->main_window;
    auto* field = w.addChild(new EditableObject(1, 0, 0, 100, 20));
    auto* plain = w.addChild(new RecordingObject(2, 0, 50, 100, 20));
    w.setFocus(field);
    EXPECT_EQ(engine->mTextFocus, static_cast<IEditable*>(field));
    // An object that is not an IEditable takes the window focus, but it leaves the engine with no
    // text focus.
    w.setFocus(plain);
    EXPECT_EQ(engine->mTextFocus, nullptr);
    w.setFocus(field);

    // The saved focus is set by hand, so both engine pointers name the field when it dies.
    engine->mSavedTextFocus = field;
    // This only queues the field, and processDestroyQueue then deletes it. From there on the
    // pointer dangles, so only the engine's fields are checked.
    field->requestDestroy();
    w.processDestroyQueue();
    EXPECT_EQ(engine->mTextFocus, nullptr);
    EXPECT_EQ(engine->mSavedTextFocus, nullptr) << "the saved focus must not outlive the field";
}

TEST_F(EngineTest, DestroyingAWindowClearsTextFocusThatLivesInIt)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    auto* mainField = main->main_window->addChild(new EditableObject(1, 0, 0, 100, 20));
    auto* dialogField = dialog->main_window->addChild(new EditableObject(2, 0, 0, 100, 20));
    // No dialog is made modal here. The saved focus is set by hand to show that destroying a
    // window clears only the pointers into that window.
    engine->mSavedTextFocus = mainField;
    dialog->main_window->setFocus(dialogField);
    engine->destroyWindow(dialog->id);
    // The window was not modal, so the saved focus is not restored but stays where it was.
    EXPECT_EQ(engine->mTextFocus, nullptr);
    EXPECT_EQ(engine->mSavedTextFocus, static_cast<IEditable*>(mainField));
    engine->destroyWindow(main->id);
    EXPECT_EQ(engine->mSavedTextFocus, nullptr);
}

// A request while events are handled asks for this pass's frame only; one
// made while the frames are drawn asks for one more pass.
TEST_F(EngineTest, FrameFlagsMoveAtEveryPassEnd)
{
    // The flags are static and may be left over from an earlier test. The first call moves a
    // pending request into the current pass, and the second clears it.
    GuiEngine::finishFrame();
    GuiEngine::finishFrame();
    GuiEngine::requestFrame();
    EXPECT_TRUE(GuiEngine::sFrameRequested);
    EXPECT_FALSE(GuiEngine::sFrameRequestedNext) << "an event's change needs one frame, not two";
    // The result tells whether the next pass has a frame to draw. The request above was for the
    // pass that ends here, so nothing is carried over.
    EXPECT_FALSE(GuiEngine::finishFrame());
    // While this flag is set, requestFrame also marks the next pass, since the frame being drawn
    // may have missed the change.
    GuiEngine::sDrawing = true;
    GuiEngine::requestFrame();
    GuiEngine::sDrawing = false;
    EXPECT_TRUE(GuiEngine::sFrameRequestedNext);
    EXPECT_TRUE(GuiEngine::finishFrame()) << "a change made while drawing shows in the next pass";
    EXPECT_FALSE(GuiEngine::sFrameRequestedNext);
    // The carried request lasts exactly one more pass, so drawing stops when nothing asks again.
    EXPECT_FALSE(GuiEngine::finishFrame());
    EXPECT_TRUE(engine->frameNeeded()) << "on demand rendering is off by default";
    engine->mRenderOnDemand = true;
    // Both flags are clear by now, so with rendering on demand there is nothing to draw.
    EXPECT_FALSE(engine->frameNeeded());
    // This object belongs to no window. Its invalidate still reaches the engine, because the
    // request is kept in static state.
    RecordingObject o(1, 0, 0, 1, 1);
    o.invalidate();
    EXPECT_TRUE(engine->frameNeeded());
}

TEST(EnginePlatform, WineUserNameSelectsSoftwareRendering)
{
    unsetenv("WINEUSERNAME");
    EXPECT_FALSE(isRunningUnderWine());
    setenv("WINEUSERNAME", "", 1);
    EXPECT_TRUE(isRunningUnderWine()) << "only its presence counts";
    {
        // The inner block destroys the engine before the variable is removed, so the setting holds
        // for the engine's whole life.
        prepareEngine("dummy");
        RecordingEngine engine;
        AppWindow* aw = engine.createAppWindow(&engine, "wine", 0, 0, 64, 64, SDL_WINDOW_HIDDEN, SDL_Color{0, 0, 0, 255});
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(aw->renderer, &info), 0);
        EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);
    }
    unsetenv("WINEUSERNAME");
}

TEST(EnginePlatform, DpiHintFollowsTheSwitch)
{
    GuiSetWindowsDpiAware(true);
    EXPECT_TRUE(GuiWindowsDpiAware());
    // The switch alone does not touch SDL. This call carries it over into the hint, so it has to
    // follow each change of the switch.
    GuiApplyWindowsDpiHint();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_WINDOWS_DPI_AWARENESS), "permonitorv2");
    GuiSetWindowsDpiAware(false);
    GuiApplyWindowsDpiHint();
    // Switching off removes the hint altogether instead of setting another value, and SDL then
    // returns null.
    EXPECT_EQ(SDL_GetHint(SDL_HINT_WINDOWS_DPI_AWARENESS), nullptr);
}

TEST(EngineFonts, MissingFontIsReportedAndTheEngineContinues)
{
    guitest::useVideoDriver("dummy");
    // With no font in memory, the engine has to look for the font file, whose path is relative to
    // the working directory.
    GuiSetDefaultFontMemory(nullptr, 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir("/"), 0); // no data/fonts/Vera.ttf here
    testing::internal::CaptureStderr();
    {
        RecordingEngine engine;
        EXPECT_EQ(GuiDefaultFont, nullptr);
        EXPECT_EQ(GuiDefaultFace, nullptr);
        AppWindow* aw = engine.createAppWindow(&engine, "nofont", 0, 0, 64, 64, SDL_WINDOW_HIDDEN, SDL_Color{0, 0, 0, 255});
        EXPECT_NE(aw, nullptr);
    }
    // The engine is already destroyed here, so the captured text covers its start-up, the window
    // and its shutdown.
    const std::string err = testing::internal::GetCapturedStderr();
    // The working directory belongs to the whole process, so it is put back for tests that use
    // relative paths.
    ASSERT_EQ(chdir(cwd), 0);
    // The German message says that the font could not be loaded. The test fixes its wording, so a
    // changed text must be changed here too.
    EXPECT_NE(err.find("Schriftart konnte nicht geladen werden: "), std::string::npos) << err;
}

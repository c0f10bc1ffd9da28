// An engine that is still alive when the process exits (a static one) is destroyed
// after other statics; retiring its textures must still work then.
#include "gui_test_support.h"
#include "GuiTextureRetire.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void exitWithLiveEngineAndRetiredTexture()
{
    guitest::prepareEngine("dummy");
    static guitest::RecordingEngine engine;
    AppWindow* aw = engine.createAppWindow(&engine, "late", 0, 0, 64, 48, SDL_WINDOW_HIDDEN,
                                           SDL_Color{0, 0, 0, 255});
    if (!aw)
        std::_Exit(3);
    // The child's cache texture is retired only when the engine's destructor
    // deletes the window, after static destruction has begun.
    auto* child = aw->main_window->addChild(new guitest::RecordingObject(1, 0, 0, 8, 8));
    child->mCacheTexture =
        SDL_CreateTexture(aw->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    retireTexture(aw->renderer,
                  SDL_CreateTexture(aw->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 4, 4));
    std::exit(0);
}

} // namespace

TEST(EngineAtExit, StaticEngineWithRetiredTexturesShutsDownCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithLiveEngineAndRetiredTexture(), testing::ExitedWithCode(0), "");
}

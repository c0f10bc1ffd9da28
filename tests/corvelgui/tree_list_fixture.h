// A tree list in a real toolkit window (SDL's dummy video driver) with a
// recording engine. No font, so every row and the header are 20 pixels high.
#pragma once

#include "GuiTreeListCtrl.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>

class TreeListFixture : public ::testing::Test
{
protected:
    static constexpr int kTreeId = 77;
    // The tree lies at (10, 10) and is 200 x 200.
    static constexpr int kLeft = 10;
    static constexpr int kTop = 10;

    void SetUp() override
    {
        guitest::prepareEngine("dummy");
        engine = std::make_unique<guitest::RecordingEngine>();
        aw = engine->createAppWindow(engine.get(), "tree", 0, 0, 400, 300, SDL_WINDOW_HIDDEN, kWhite);
        ASSERT_NE(aw, nullptr);
        window = aw->main_window;
        tree = window->addChild(new GuiTreeListCtrl(nullptr, kTreeId, kLeft, kTop, 200, 200, kWhite, nullptr));
    }

    static constexpr SDL_Color kWhite{255, 255, 255, 255};

    std::unique_ptr<guitest::RecordingEngine> engine;
    AppWindow* aw = nullptr;
    GuiWindow* window = nullptr;
    GuiTreeListCtrl* tree = nullptr;
};

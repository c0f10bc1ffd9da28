// Dialogs under SDL's dummy video driver: dialog windows made by the engine,
// the end of the modal state with its result, the owner's command routing, and
// the message and question dialogs answered with real button clicks.
#include "GuiButton.h"
#include "GuiDialog.h"
#include "GuiGlobals.h"
#include "GuiLabel.h"
#include "GuiMessageDialog.h"
#include "GuiQuestionDialog.h"
#include "IEditable.h"
#include "dialog_owner.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace guitest;

namespace {

class EditableObject : public RecordingObject, public IEditable
{
public:
    using RecordingObject::RecordingObject;
};

// Counts what reaches the dialog's own operations.
class CountingDialog : public GuiDialog
{
public:
    using GuiDialog::GuiDialog;
    void onAccept() override
    {
        ++accepts;
        GuiDialog::onAccept();
    }
    void onCancel() override
    {
        ++cancels;
        GuiDialog::onCancel();
    }
    void onCommand(GuiEvent& ev) override { others.push_back(ev.cmd.cmd_id); }
    int accepts = 0;
    int cancels = 0;
    std::vector<int> others;
};

class DialogTest : public ::testing::Test, protected DialogHost
{
protected:
    void SetUp() override
    {
        start("dummy", SDL_WINDOW_HIDDEN);
        ASSERT_NE(main, nullptr);
    }

    // A left click at a window point of `aw`, as the application forwards it.
    void click(AppWindow* aw, int x, int y)
    {
        send(*aw->main_window, mouseDown(aw->id, x, y));
        send(*aw->main_window, mouseUp(aw->id, x, y));
        engine->processDestroyRequests();
    }
    void clickCentre(AppWindow* aw, const GuiObject* obj) { click(aw, obj->mX + obj->mW / 2, obj->mY + obj->mH / 2); }

    std::vector<std::string> labelTexts(GuiWindow* w) const
    {
        std::vector<std::string> out;
        for (GuiObject* child : w->mChildren)
            if (auto* label = dynamic_cast<GuiLabel*>(child))
                out.push_back(label->mText);
        return out;
    }
};

} // namespace

TEST_F(DialogTest, CreateAppDialogMakesAPlainDialogWindow)
{
    AppWindow* aw = engine->createAppDialog(engine.get(), "Plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            300, 200, SDL_WINDOW_HIDDEN, SDL_Color{1, 2, 3, 255});
    ASSERT_NE(aw, nullptr);
    EXPECT_EQ(engine->mWindows.count(aw->id), 1u);
    EXPECT_EQ(aw->title, "Plain");
    auto* dialog = dynamic_cast<GuiDialog*>(aw->main_window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->className(), "GuiDialog");
    EXPECT_EQ(dialog->mId, -1);
    EXPECT_EQ(dialog->mW, 300);
    EXPECT_EQ(dialog->mH, 200);
    EXPECT_EQ(dialog->mColor.b, 3);
    EXPECT_EQ(engine->mModalWindow, nullptr) << "the owner opens it modally";
}

TEST_F(DialogTest, CreateAppDialogAsBuildsTheClassWithTheExtraArgumentsOnGrey)
{
    AppWindow* aw = engine->createAppDialogAs<GuiMessageDialog>(engine.get(), "Note", SDL_WINDOWPOS_CENTERED,
                                                                SDL_WINDOWPOS_CENTERED, 360, 160,
                                                                std::string("First line\nSecond line"));
    ASSERT_NE(aw, nullptr);
    auto* dialog = dynamic_cast<GuiMessageDialog*>(aw->main_window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->className(), "GuiMessageDialog");
    EXPECT_EQ(dialog->mColor.r, 200);
    EXPECT_EQ(dialog->mColor.g, 200);
    EXPECT_EQ(dialog->mColor.b, 200);
    EXPECT_EQ(labelTexts(dialog), (std::vector<std::string>{"First line", "Second line"}));
    ASSERT_NE(dialog->mOkButton, nullptr);
    EXPECT_EQ(dialog->mOkButton->mLabel, "OK");
    EXPECT_EQ(dialog->mOkButton->mId, 1);
    EXPECT_EQ(dialog->findByName("ok"), dialog->mOkButton);
    EXPECT_EQ(dialog->mOkButton->mX + dialog->mOkButton->mW, 350) << "inside the window's right edge";
}

TEST_F(DialogTest, AcceptEndsTheModalStateOnceAndGivesTheTextFocusBack)
{
    auto* field = main->main_window->addChild(new EditableObject(1, 0, 0, 100, 20));
    send(*main->main_window, mouseDown(main->id, 5, 5));
    send(*main->main_window, mouseUp(main->id, 5, 5));
    AppWindow* aw = engine->createAppDialogAs<CountingDialog>(engine.get(), "d", 0, 0, 200, 100);
    auto* dialog = static_cast<CountingDialog*>(aw->main_window);
    engine->openModal(dialog);
    ASSERT_EQ(engine->mTextFocus, nullptr);
    GuiEngine::finishFrame();
    GuiEngine::finishFrame();

    dialog->onAccept();
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_TRUE(GuiEngine::sFrameRequested);
    EXPECT_EQ(engine->mTextFocus, static_cast<IEditable*>(field));
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Ok));
    EXPECT_EQ(owner->closed[0].param, 0);
    EXPECT_EQ(owner->closed[0].source, dialog);
    EXPECT_EQ(owner->closed[0].windowId, aw->id);

    dialog->onAccept();
    dialog->onCancel();
    EXPECT_EQ(owner->closed.size(), 1u) << "a dialog that is not modal ends nothing";
}

TEST_F(DialogTest, OwnerRoutingSendsButtonOneToAcceptZeroToCancelAndTheRestToOnCommand)
{
    AppWindow* aw = engine->createAppDialogAs<CountingDialog>(engine.get(), "d", 0, 0, 200, 100);
    auto* dialog = static_cast<CountingDialog*>(aw->main_window);

    dialog->dispatchCommand(button, 1, 0, nullptr);
    EXPECT_EQ(dialog->accepts, 0) << "not modal: the owner leaves the dialog alone";

    engine->openModal(dialog);
    dialog->dispatchCommand(combobox_changed, 1, 0, nullptr);
    dialog->dispatchCommand(button, 7, 0, nullptr);
    EXPECT_EQ(dialog->others, (std::vector<int>{combobox_changed, button}));
    EXPECT_EQ(dialog->accepts + dialog->cancels, 0);
    dialog->dispatchCommand(button, 0, 0, nullptr);
    EXPECT_EQ(dialog->cancels, 1);
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Cancel));

    engine->openModal(dialog);
    dialog->dispatchCommand(button, 1, 0, nullptr);
    EXPECT_EQ(dialog->accepts, 1);
    ASSERT_EQ(owner->closed.size(), 2u);
    EXPECT_EQ(owner->closed[1].result, static_cast<int>(ModalResult::Ok));

    GuiEvent fromMain;
    fromMain.type = GE_Command;
    fromMain.cmd.cmd_id = button;
    fromMain.cmd.source_id = 1;
    engine->openModal(dialog);
    EXPECT_FALSE(GuiRouteModalCommand(*engine, main, fromMain)) << "the main window is not the modal one";
    EXPECT_EQ(dialog->accepts, 1);
}

TEST_F(DialogTest, AModalWindowThatIsNoDialogSwallowsItsCommands)
{
    engine->openModal(main->main_window);
    GuiEvent ev;
    ev.type = GE_Command;
    ev.cmd.cmd_id = button;
    ev.cmd.source_id = 1;
    EXPECT_TRUE(GuiRouteModalCommand(*engine, main, ev));
    EXPECT_TRUE(owner->closed.empty());
    engine->mModalWindow = nullptr;
}

TEST_F(DialogTest, MessageDialogClosesWithOkAndItsWindowGoes)
{
    AppWindow* aw = engine->createAppDialogAs<GuiMessageDialog>(engine.get(), "Note", 0, 0, 300, 140,
                                                                std::string("Saved."));
    auto* dialog = static_cast<GuiMessageDialog*>(aw->main_window);
    const Uint32 id = aw->id;
    engine->openModal(dialog);
    clickCentre(aw, dialog->mOkButton);
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Ok));
    EXPECT_EQ(engine->mWindows.count(id), 0u) << "the owner destroyed the window";
    EXPECT_EQ(engine->mModalWindow, nullptr);
}

TEST_F(DialogTest, QuestionDialogAnswersYesOrNo)
{
    struct Case
    {
        const char* button;
        ModalResult result;
    };
    for (const Case& c : {Case{"yes", ModalResult::Yes}, Case{"no", ModalResult::No}}) {
        owner->closed.clear();
        AppWindow* aw = engine->createAppDialogAs<GuiQuestionDialog>(engine.get(), "Question", 0, 0, 360, 140,
                                                                     std::string("Replace the file?"));
        auto* dialog = static_cast<GuiQuestionDialog*>(aw->main_window);
        EXPECT_EQ(labelTexts(dialog), (std::vector<std::string>{"Replace the file?"}));
        EXPECT_EQ(dialog->mYesButton->mLabel, "Yes");
        EXPECT_EQ(dialog->mNoButton->mLabel, "No");
        EXPECT_LT(dialog->mYesButton->mX + dialog->mYesButton->mW, dialog->mNoButton->mX);
        engine->openModal(dialog);
        clickCentre(aw, dialog->findByName(c.button));
        ASSERT_EQ(owner->closed.size(), 1u) << c.button;
        EXPECT_EQ(owner->closed[0].result, static_cast<int>(c.result)) << c.button;
        EXPECT_EQ(engine->mModalWindow, nullptr);
    }
}

TEST_F(DialogTest, ButtonTextsFollowTheToolkitLanguage)
{
    GuiSetLanguage("de_DE.UTF-8");
    AppWindow* aw = engine->createAppDialogAs<GuiQuestionDialog>(engine.get(), "Frage", 0, 0, 300, 120,
                                                                 std::string("Sicher?"));
    auto* dialog = static_cast<GuiQuestionDialog*>(aw->main_window);
    EXPECT_EQ(dialog->mYesButton->mLabel, "Ja");
    EXPECT_EQ(dialog->mNoButton->mLabel, "Nein");
    EXPECT_EQ(labelTexts(dialog), (std::vector<std::string>{"Sicher?"})) << "the caller's text as given";
}

TEST_F(DialogTest, ADialogWhoseWindowIsDestroyedWhileModalLeavesNoModalState)
{
    AppWindow* aw = engine->createAppDialogAs<GuiQuestionDialog>(engine.get(), "Q", 0, 0, 300, 120,
                                                                 std::string("Sure?"));
    engine->openModal(aw->main_window);
    EXPECT_TRUE(engine->destroyWindow(aw->id));
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_TRUE(owner->closed.empty()) << "destruction is no answer";
}

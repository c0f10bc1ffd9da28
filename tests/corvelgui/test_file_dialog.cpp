// The file chooser on real temporary directory trees under SDL's dummy video
// driver, driven by the clicks and commands the application forwards: layout,
// listing, single and double clicks, "..", the drive box, accepting, cancelling,
// the warnings, unreadable directories, and the save dialog's overwrite question.
#include "GuiButton.h"
#include "GuiComboBox.h"
#include "GuiGlobals.h"
#include "GuiLabel.h"
#include "GuiListCtrl.h"
#include "GuiOpenFileDialog.h"
#include "GuiSaveFileDialog.h"
#include "GuiTextCtrl.h"
#include "dialog_owner.h"
#include "gui_test_support.h"
#include "temp_dir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace guitest;
using testsupport::TempDir;

namespace {

// Resolves links and dots as the dialog does for the folder it shows. The temporary directory may
// itself lie behind a link, so comparing with the plain path could fail. It throws when the path
// does not exist.
std::string canonical(const std::string& path)
{
    return std::filesystem::canonical(path).string();
}

// The application's part is played by DialogHost: it supplies the engine, the main window and the
// owner that records closed dialogs. Tests send events straight to the dialog and do not run the
// main loop, so the helpers carry out pending window destruction themselves.
class FileDialogTest : public ::testing::Test, protected DialogHost
{
protected:
    void SetUp() override
    {
        start("dummy", SDL_WINDOW_HIDDEN);
        ASSERT_NE(main, nullptr);
        // Read as the application does, before the owner destroys the window.
        owner->onClosed = [this](GuiEvent& ev) {
            // The command's source is the dialog that closed. Its answer is copied into the
            // fixture now, since the tests look at accepted and selected when the dialog may no
            // longer exist.
            auto* d = dynamic_cast<GuiFileDialog*>(ev.cmd.source);
            ASSERT_NE(d, nullptr);
            accepted = d->wasAccepted();
            selected = d->getSelectedPath();
        };

        // The tree has something for each listing rule: capitals and small letters for the order,
        // a name with a blank, an extension in capitals, one the filter drops, and a hidden
        // directory and file.
        tmp.makeDir("docs/inner");
        tmp.makeDir("B");
        tmp.makeDir(".hidden");
        for (const char* f : {"a b.gpx", "Zulu.gpx", "MAP.GPX", "notes.txt", ".secret.gpx", "docs/inner.gpx"})
            tmp.makeFile(f);
        root = canonical(tmp.path());
    }
    // Opens the dialog as the modal window and returns it without ownership. aw is replaced on
    // each call, so the click helpers and stillOpen refer to the dialog opened last.
    template <class D>
    D* open(const std::string& dir, const std::vector<std::string>& filters = {".gpx"})
    {
        aw = engine->createAppDialogAs<D>(engine.get(), "Open GPX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          560, 460, dir, filters);
        EXPECT_NE(aw, nullptr);
        auto* dialog = static_cast<D*>(aw->main_window);
        engine->openModal(dialog);
        return dialog;
    }

    std::vector<std::string> rows(const GuiFileDialog* d) const
    {
        std::vector<std::string> out;
        for (const GuiListCtrl::Item& item : d->mFileList->mItems)
            out.push_back(item.text);
        return out;
    }
    // A missing text is reported as a failure, but the test goes on. The -1 makes clickRow aim
    // half a row above the list, so the click lands on no row.
    int rowOf(const GuiFileDialog* d, const std::string& text) const
    {
        const auto r = rows(d);
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i] == text)
                return static_cast<int>(i);
        ADD_FAILURE() << "no row " << text;
        return -1;
    }

    // A press and release on a list row; clicks = 2 is the second click of a double click.
    void clickRow(GuiFileDialog* d, int row, Uint8 clicks = 1)
    {
        const GuiListCtrl* list = d->mFileList;
        // Aims 30 pixels in from the left edge and at the middle of the row: with a row height of
        // 20, row 2 is hit at mY + 40 + 10. No scroll offset is added, so the list has to stand at
        // its top.
        const int x = list->mX + 30;
        const int y = list->mY + row * list->mRowHeight + list->mRowHeight / 2;
        SDL_Event down = mouseDown(aw->id, x, y);
        down.button.clicks = clicks;
        SDL_Event up = mouseUp(aw->id, x, y);
        up.button.clicks = clicks;
        send(*d, down);
        send(*d, up);
        // If the click closed the dialog, this is where its window goes. After such a click the
        // test may compare d as an address but must not use what it points to.
        engine->processDestroyRequests();
    }
    void doubleClickRow(GuiFileDialog* d, const std::string& text)
    {
        // The row is looked up once, before the first press, and both clicks go to the same place.
        // A lookup between them would need the dialog to have left its list alone.
        const int row = rowOf(d, text);
        clickRow(d, row, 1);
        clickRow(d, row, 2);
    }
    void clickButton(GuiButton* b)
    {
        const int x = b->mX + b->mW / 2;
        const int y = b->mY + b->mH / 2;
        send(*aw->main_window, mouseDown(aw->id, x, y));
        send(*aw->main_window, mouseUp(aw->id, x, y));
        engine->processDestroyRequests();
    }
    void accept(GuiFileDialog* d) { clickButton(d->mOkButton); }
    // The list of closed dialogs is checked first for a reason: once the dialog has closed, aw may
    // point to a destroyed window, and the && then keeps it from being read.
    bool stillOpen() const { return owner->closed.empty() && engine->mModalWindow == aw->main_window; }

    TempDir tmp;
    std::string root;
    bool accepted = false;
    std::string selected;
    AppWindow* aw = nullptr;
};

} // namespace

TEST_F(FileDialogTest, OpensOnTheCanonicalStartDirectoryWithItsChildrenInPlace)
{
    // The detour through docs and back has to vanish: the dialog shows the canonical folder and
    // not the text it was given.
    auto* d = open<GuiOpenFileDialog>(tmp.path() + "/docs/..");
    EXPECT_STREQ(d->className(), "GuiOpenFileDialog");
    EXPECT_EQ(d->mCurrentDir, root);
    EXPECT_EQ(d->mPathLabel->mText, root);
    EXPECT_EQ(d->mPathLabel->mTooltip, root);
    EXPECT_EQ(d->mPathLabel->mFlags, GUI_LABEL_LEFT | GUI_LABEL_ELIDE_PATH);
    EXPECT_EQ(d->getWarningText(), "");
    EXPECT_EQ(d->getFilenameText(), "");
    EXPECT_FALSE(d->wasAccepted());
    EXPECT_EQ(d->mLastClickedIndex, -1);

    struct Place
    {
        const GuiObject* obj;
        int x, y, w, h;
    };
    // The numbers fit a window of 560 by 460 with a margin of 10 and gaps of 8. In the top row the
    // box ends at 150 and the label runs from 158 to 550. The list ends at 387, the name field
    // runs from 395 to 417, and the bottom row from 425 to 450, which leaves 10 below it.
    for (const Place& p : {Place{d->mDriveCombo, 10, 10, 140, 22}, Place{d->mPathLabel, 158, 10, 392, 22},
                           Place{d->mFileList, 10, 40, 540, 347}, Place{d->mFilenameField, 10, 395, 540, 22},
                           Place{d->mWarningLabel, 10, 425, 324, 25}, Place{d->mOkButton, 342, 425, 100, 25},
                           Place{d->mCancelButton, 450, 425, 100, 25}}) {
        EXPECT_EQ(p.obj->mX, p.x) << p.obj->className();
        EXPECT_EQ(p.obj->mY, p.y) << p.obj->className();
        EXPECT_EQ(p.obj->mW, p.w) << p.obj->className();
        EXPECT_EQ(p.obj->mH, p.h) << p.obj->className();
    }
    EXPECT_EQ(d->findByName("drive"), d->mDriveCombo);
    EXPECT_EQ(d->findByName("files"), d->mFileList);
    EXPECT_EQ(d->findByName("filename"), d->mFilenameField);
    EXPECT_EQ(d->findByName("ok"), d->mOkButton);
    EXPECT_EQ(d->findByName("cancel"), d->mCancelButton);
    EXPECT_EQ(d->mOkButton->mId, 1);
    EXPECT_EQ(d->mOkButton->mLabel, "Open");
    EXPECT_EQ(d->mCancelButton->mId, 0);
    EXPECT_EQ(d->mCancelButton->mLabel, "Cancel");
}

TEST_F(FileDialogTest, ListsDotDotThenDirectoriesThenFilteredFilesInByteOrder)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    // Byte order puts capitals before small letters, so Zulu.gpx comes before a b.gpx. MAP.GPX
    // passes the .gpx filter, so letter case does not matter there, while .secret.gpx is left out
    // although its extension fits.
    EXPECT_EQ(rows(d), (std::vector<std::string>{"[..]", "[B]", "[docs]", "MAP.GPX", "Zulu.gpx", "a b.gpx"}));
    ASSERT_EQ(d->mEntries.size(), 6u);
    // The item id is the index into mEntries, which ties a clicked row to its name and kind. The
    // bracketed text is for display only; the entry behind [..] is named plain "..".
    for (size_t i = 0; i < d->mEntries.size(); ++i)
        EXPECT_EQ(d->mFileList->mItems[i].id, static_cast<int>(i)) << "row i is entry i";
    EXPECT_EQ(d->mEntries[0].name, "..");
    EXPECT_TRUE(d->mEntries[0].isDir);
    EXPECT_EQ(d->mEntries[3].name, "MAP.GPX");
    EXPECT_FALSE(d->mEntries[3].isDir);

    auto* all = open<GuiOpenFileDialog>(tmp.path(), {});
    EXPECT_EQ(rows(all),
              (std::vector<std::string>{"[..]", "[B]", "[docs]", "MAP.GPX", "Zulu.gpx", "a b.gpx", "notes.txt"}))
        << "no filter lists every file, still no hidden one";
}

TEST_F(FileDialogTest, MapFiltersTakeCapitalsButNotBackups)
{
    tmp.makeFile("city.OSM");
    // Contains .osm but does not end with it, so a filter that searched the whole name would list
    // it by mistake.
    tmp.makeFile("city.osm.bak");
    tmp.makeFile("area.xml");
    auto* d = open<GuiOpenFileDialog>(tmp.path(), {".osm", ".xml"});
    EXPECT_EQ(rows(d), (std::vector<std::string>{"[..]", "[B]", "[docs]", "area.xml", "city.OSM"}));
}

TEST_F(FileDialogTest, AnEmptyStartDirectoryIsTheWorkingDirectory)
{
    auto* d = open<GuiOpenFileDialog>("");
    EXPECT_EQ(d->mCurrentDir, canonical("."));
}

TEST_F(FileDialogTest, SingleClicksFillTheNameOnlyForFiles)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    clickRow(d, rowOf(d, "a b.gpx"));
    EXPECT_EQ(d->getFilenameText(), "a b.gpx");
    EXPECT_EQ(d->mLastClickedIndex, rowOf(d, "a b.gpx"));
    clickRow(d, rowOf(d, "[docs]"));
    EXPECT_EQ(d->getFilenameText(), "a b.gpx") << "a directory leaves the field";
    EXPECT_EQ(d->mLastClickedIndex, rowOf(d, "[docs]"));
    EXPECT_EQ(d->mCurrentDir, root);

    // Reported as the second click of a double click, but the row clicked before was [docs]. The
    // dialog has to compare rows as well, or a quick click on two different rows would accept a
    // file that was clicked once.
    clickRow(d, rowOf(d, "Zulu.gpx"), 2);
    EXPECT_EQ(d->getFilenameText(), "Zulu.gpx") << "a second click on another row counts as a first one";
    EXPECT_TRUE(stillOpen());

    // Six rows are filled, 0 to 5, so row 12 is empty space. The click forgets the last row but
    // leaves the name as it was.
    clickRow(d, 12);
    EXPECT_EQ(d->mLastClickedIndex, -1) << "inside the list, below the last row";
    EXPECT_EQ(d->getFilenameText(), "Zulu.gpx");
}

TEST_F(FileDialogTest, DoubleClicksWalkIntoFoldersAndBackUpThroughDotDot)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    clickRow(d, rowOf(d, "a b.gpx"));
    // The row numbers of the old folder mean nothing in the new listing, so entering also resets
    // the last clicked row to -1. Otherwise the next click could pass for the second half of a
    // double click on an unrelated entry.
    doubleClickRow(d, "[docs]");
    EXPECT_EQ(d->mCurrentDir, root + "/docs");
    EXPECT_EQ(d->getFilenameText(), "") << "entering a directory empties the name";
    EXPECT_EQ(d->mPathLabel->mText, root + "/docs");
    EXPECT_EQ(d->mLastClickedIndex, -1);
    EXPECT_EQ(rows(d), (std::vector<std::string>{"[..]", "[inner]", "inner.gpx"}));

    doubleClickRow(d, "[..]");
    EXPECT_EQ(d->mCurrentDir, root) << "the parent, in canonical form";
    EXPECT_TRUE(stillOpen());
}

TEST_F(FileDialogTest, DoubleClickingAFileAcceptsItsFullPath)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    doubleClickRow(d, "a b.gpx");
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Ok));
    // By now the window's destruction has been carried out, so d serves only as an address to
    // compare with.
    EXPECT_EQ(owner->closed[0].source, d);
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(selected, root + "/a b.gpx");
}

TEST_F(FileDialogTest, OddNamesAreChosenByteForByte)
{
    // \xe9 and \xff do not form valid UTF-8 here, one name contains a line break, and the last one
    // begins and ends with blanks that trimming would remove. A dialog that converted or tidied
    // the text would return a path that names no file.
    for (const std::string name : {"caf\xe9.gpx", "two\nlines.gpx", "\xff.gpx", "  blanks  .gpx"}) {
        SCOPED_TRACE(name);
        tmp.makeFile(name, "odd");
        // The records of the previous round are dropped, so the count of 1 below belongs to this
        // name alone.
        owner->closed.clear();
        auto* d = open<GuiOpenFileDialog>(tmp.path());
        doubleClickRow(d, name);
        ASSERT_EQ(owner->closed.size(), 1u);
        ASSERT_TRUE(accepted);
        EXPECT_EQ(selected, root + "/" + name);
        EXPECT_EQ(testsupport::readWholeFile(selected), "odd");
        engine->processDestroyRequests();
    }
}

TEST_F(FileDialogTest, AcceptingChecksTheTypedName)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    accept(d);
    EXPECT_EQ(d->getWarningText(), "Please select a file.");
    EXPECT_TRUE(stillOpen());

    d->mFilenameField->setText("missing.gpx");
    accept(d);
    EXPECT_EQ(d->getWarningText(), "File not found.");
    EXPECT_TRUE(stillOpen());

    // A relative name is taken from the folder shown. It leads to a directory, so accepting enters
    // it and the dialog stays open.
    d->mFilenameField->setText("docs");
    accept(d);
    EXPECT_EQ(d->mCurrentDir, root + "/docs") << "a typed directory is entered";
    EXPECT_EQ(d->getWarningText(), "") << "a successful listing clears the warning";
    EXPECT_TRUE(stillOpen());

    // The folder shown is docs by now, so a path joined to it would not be found; an absolute one
    // has to be used as it is.
    d->mFilenameField->setText(root + "/notes.txt");
    accept(d);
    ASSERT_EQ(owner->closed.size(), 1u) << "a full path; the filter only limits the listing";
    EXPECT_EQ(selected, root + "/notes.txt");
}

TEST_F(FileDialogTest, CancelClosesWithCancelAndNothingAccepted)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    clickRow(d, rowOf(d, "Zulu.gpx"));
    clickButton(d->mCancelButton);
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Cancel));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(selected, "");
}

TEST_F(FileDialogTest, TheDriveBoxOffersTheRootAndHomeAndGoesThere)
{
    const char* home = std::getenv("HOME");
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    ASSERT_GE(d->mDriveCombo->mItems.size(), 1u);
    EXPECT_EQ(d->mDriveCombo->mItems[0].label, "/");
    EXPECT_EQ(d->mDriveCombo->mItems[0].id, 0);
    // The home entry exists only when HOME is set and not empty, so the expected number depends on
    // the environment of the test run.
    EXPECT_EQ(d->mDriveCombo->mItems.size(), (home && *home) ? 2u : 1u);
    EXPECT_EQ(d->mDriveCombo->getSelectedIndex(), 0);
    for (const GuiCommandPayload& c : engine->commands())
        EXPECT_NE(c.cmd_id, combobox_changed) << "the first choice is selected silently";

    d->mFilenameField->setText("Zulu.gpx");
    // Index 0 is selected already, and choosing it again must still navigate. Someone who has
    // walked into a subfolder could otherwise not get back to the root through the box.
    d->mDriveCombo->setSelectedIndex(0, true);
    EXPECT_EQ(d->mCurrentDir, "/");
    EXPECT_EQ(d->getFilenameText(), "");
    ASSERT_FALSE(d->mEntries.empty());
    EXPECT_NE(d->mEntries[0].name, "..") << "no parent row at the root";
    EXPECT_TRUE(stillOpen());
}

TEST_F(FileDialogTest, TheDriveBoxShowsThePlaceHoldingTheFolderShown)
{
    tmp.makeFile("home/tracks/walk.gpx");
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", tmp.file("home").c_str(), 1);
    auto* d = open<GuiOpenFileDialog>(tmp.file("home/tracks"));
    // Put back right after opening, so that later tests see the old value. The expectations below
    // therefore rely on the places the dialog collected while it was created.
    setenv("HOME", savedHome.c_str(), 1);
    ASSERT_EQ(d->mDriveCombo->mItems.size(), 2u);
    EXPECT_EQ(d->mDriveCombo->getSelectedIndex(), 1) << "a folder inside the home folder";
    // The root contains the home folder too, so both places match there and the more specific one
    // has to win. Only outside the home folder does the box go back to index 0.
    d->navigateTo("/");
    EXPECT_EQ(d->mDriveCombo->getSelectedIndex(), 0);
    d->navigateTo(tmp.file("home"));
    EXPECT_EQ(d->mDriveCombo->getSelectedIndex(), 1);
    for (const GuiCommandPayload& c : engine->commands())
        EXPECT_NE(c.cmd_id, combobox_changed) << "showing the place sends nothing";
}

TEST_F(FileDialogTest, NavigatingToAMissingDirectoryOnlyWarns)
{
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    const auto before = rows(d);
    d->mFilenameField->setText("keep.gpx");
    d->navigateTo(tmp.path() + "/gone");
    // The warning quotes the path as it was passed in, since a missing directory has no canonical
    // form. The check comes before any change, which is why the folder, the rows and the name
    // survive.
    EXPECT_EQ(d->getWarningText(), "Directory not found: " + tmp.path() + "/gone");
    EXPECT_EQ(d->mCurrentDir, root);
    EXPECT_EQ(rows(d), before);
    EXPECT_EQ(d->getFilenameText(), "keep.gpx");
}

TEST_F(FileDialogTest, ADirectoryThatVanishedCannotBeReadAndTheDialogStaysUsable)
{
    const std::string doomed = tmp.makeDir("doomed");
    auto* d = open<GuiOpenFileDialog>(doomed);
    std::filesystem::remove(doomed);
    d->refreshDirectoryListing();
    // The expected text is built from the parent, because canonical() would throw for the
    // directory that has just been removed.
    EXPECT_EQ(d->getWarningText(), "Cannot read directory: " + canonical(tmp.path()) + "/doomed");
    EXPECT_TRUE(d->mEntries.empty());
    EXPECT_TRUE(d->mFileList->mItems.empty());
    // A failed listing empties the rows, even the one for the parent folder, so there is nothing
    // left to click. Navigating to a readable folder has to clear the warning and fill the list
    // again.
    d->navigateTo(tmp.path());
    EXPECT_EQ(d->getWarningText(), "");
    EXPECT_FALSE(d->mEntries.empty());
}

TEST_F(FileDialogTest, ADirectoryWithoutReadRightsShowsTheWarning)
{
    // The temporary directory itself must be open to the other user the click runs as; otherwise
    // the parent would be refused and not just the locked folder.
    ASSERT_EQ(chmod(tmp.path().c_str(), 0755), 0);
    const std::string locked = tmp.makeDir("locked");
    tmp.makeFile("locked/inside.gpx");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    auto* d = open<GuiOpenFileDialog>(tmp.path());
    const int lockedRow = rowOf(d, "[locked]");
    // The double click happens as a user whom the rights stop (nobody when the tests run as root).
    const bool refused = testsupport::runWithoutPrivileges([&] {
        clickRow(d, lockedRow, 1);
        clickRow(d, lockedRow, 2);
        // The whole outcome is folded into the one value that the block returns, and the test
        // checks it outside. Root may read a directory with mode 0, so the same clicks with root's
        // rights would meet no refusal.
        return d->getWarningText() == "Cannot read directory: " + root + "/locked" && d->mEntries.empty() &&
               d->mFileList->mItems.empty() && d->mPathLabel->mText == root && stillOpen();
    });
    EXPECT_TRUE(refused) << "warning, empty list, the path label on the last readable directory";
}

TEST_F(FileDialogTest, TextsFollowTheToolkitLanguage)
{
    // The language is set before the dialog is opened, so the button labels already come in
    // German. The texts shown later, for the question and the warnings, have to follow it too.
    GuiSetLanguage("de");
    auto* d = open<GuiSaveFileDialog>(tmp.path());
    EXPECT_EQ(d->mOkButton->mLabel, "Speichern");
    EXPECT_EQ(d->mCancelButton->mLabel, "Abbrechen");
    d->mFilenameField->setText("Zulu.gpx");
    accept(d);
    EXPECT_EQ(d->getWarningText(), "Die Datei existiert bereits. Soll sie ersetzt werden?");
    EXPECT_EQ(d->mOkButton->mLabel, "Ja");
    EXPECT_EQ(d->mCancelButton->mLabel, "Nein");
    d->navigateTo(tmp.path() + "/gone");
    EXPECT_EQ(d->getWarningText(), "Verzeichnis nicht gefunden: " + tmp.path() + "/gone");
}

TEST_F(FileDialogTest, SavingANewNameAcceptsItWhenItsDirectoryExists)
{
    auto* d = open<GuiSaveFileDialog>(tmp.path());
    EXPECT_STREQ(d->className(), "GuiSaveFileDialog");
    EXPECT_EQ(d->mOkButton->mLabel, "Save");
    accept(d);
    EXPECT_EQ(d->getWarningText(), "Please enter a file name.");
    // The file is new in any case, so what counts is its folder. The warning names the resolved
    // folder under root and not the relative text that was typed.
    d->mFilenameField->setText("nowhere/new.gpx");
    accept(d);
    EXPECT_EQ(d->getWarningText(), "Directory not found: " + root + "/nowhere");
    EXPECT_TRUE(stillOpen());

    d->mFilenameField->setText("new.gpx");
    accept(d);
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(selected, root + "/new.gpx");
    EXPECT_FALSE(std::filesystem::exists(root + "/new.gpx")) << "the dialog writes nothing";
}

TEST_F(FileDialogTest, OverwritingIsAskedAndNoKeepsTheDialogOpen)
{
    auto* d = open<GuiSaveFileDialog>(tmp.path());
    // A single click on a file fills the name field, so saving over a listed file needs no typing.
    clickRow(d, rowOf(d, "Zulu.gpx"));
    accept(d);
    EXPECT_TRUE(stillOpen());
    EXPECT_TRUE(d->overwriteQuestionOpen());
    EXPECT_EQ(d->getWarningText(), "File already exists. Replace it?");
    EXPECT_EQ(d->mOkButton->mLabel, "Yes");
    EXPECT_EQ(d->mCancelButton->mLabel, "No");

    // The same button has two meanings: while the question is open it answers No, and otherwise it
    // closes the dialog. The state is tested by pressing it twice, once in each meaning.
    clickButton(d->mCancelButton);
    EXPECT_TRUE(stillOpen()) << "No answers the question, it does not cancel the dialog";
    EXPECT_FALSE(d->overwriteQuestionOpen());
    EXPECT_EQ(d->getWarningText(), "");
    EXPECT_EQ(d->mOkButton->mLabel, "Save");
    EXPECT_EQ(d->mCancelButton->mLabel, "Cancel");
    EXPECT_EQ(d->getFilenameText(), "Zulu.gpx");

    clickButton(d->mCancelButton);
    ASSERT_EQ(owner->closed.size(), 1u) << "without a question Cancel cancels";
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Cancel));
    EXPECT_FALSE(accepted);
}

TEST_F(FileDialogTest, OverwritingAnsweredYesAcceptsTheExistingFile)
{
    auto* d = open<GuiSaveFileDialog>(tmp.path());
    d->mFilenameField->setText("Zulu.gpx");
    // The first press finds the existing file and only asks; the second one counts as Yes because
    // the name has not changed in between. The file is still not touched by the dialog.
    accept(d);
    ASSERT_TRUE(d->overwriteQuestionOpen());
    accept(d);
    ASSERT_EQ(owner->closed.size(), 1u);
    EXPECT_EQ(owner->closed[0].result, static_cast<int>(ModalResult::Ok));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(selected, root + "/Zulu.gpx");
}

TEST_F(FileDialogTest, AnyOtherActionWithdrawsTheQuestionSoOnlyYesReplaces)
{
    auto* d = open<GuiSaveFileDialog>(tmp.path());
    d->mFilenameField->setText("Zulu.gpx");
    accept(d);
    ASSERT_TRUE(d->overwriteQuestionOpen());
    // This name exists as well, so a question left open would let a Yes meant for Zulu.gpx replace
    // MAP.GPX. Changing the text takes the question back and restores the label.
    d->mFilenameField->setText("MAP.GPX");
    EXPECT_FALSE(d->overwriteQuestionOpen()) << "a new name";
    EXPECT_EQ(d->mOkButton->mLabel, "Save");

    doubleClickRow(d, "a b.gpx");
    EXPECT_TRUE(d->overwriteQuestionOpen()) << "a double click asks too";
    // The first of these clicks selects the row again and the second one tries to accept it, which
    // leads to the question and not past it. Only the button can answer Yes, so an impatient
    // double click cannot overwrite a file.
    doubleClickRow(d, "a b.gpx");
    EXPECT_TRUE(stillOpen()) << "double-clicking again is no answer";
    EXPECT_TRUE(d->overwriteQuestionOpen());

    // Entering a folder changes what the typed name refers to, so the question has to go, and the
    // other button must mean Cancel again.
    doubleClickRow(d, "[docs]");
    EXPECT_FALSE(d->overwriteQuestionOpen()) << "another directory";
    EXPECT_EQ(d->mCancelButton->mLabel, "Cancel");
    EXPECT_TRUE(stillOpen());
}

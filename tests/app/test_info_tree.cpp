// The information tree of the real main window: every shown text, measured
// with the tree's own font where the tree draws it, fits its column; a value
// too long is cut and ends in "…", a label never is.
#include "engine_window_fixture.h"

#include "GuiTextMeasure.h"
#include "GuiTreeListCtrl.h"

#include <string>

namespace {

using testsupport::EngineWindowTest;
using testsupport::makeTrack;
using Tree = GuiTreeListCtrl;

const std::string kEllipsis = "\xE2\x80\xA6";

int widthOf(const Tree& tree, const std::string& text)
{
    int width = 0;
    EXPECT_TRUE(GuiFontMeasure(tree.mFont)(text, width)) << text;
    return width;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class InfoTreeColumns : public EngineWindowTest {
protected:
    void openWith(const std::string& creator, const std::string& name)
    {
        auto gpx = std::make_unique<Gpx>();
        gpx->setCreator(creator);
        gpx->setVersion("1.1");
        gpx->addTrack(makeTrack({{47.0, 8.0, 500, 1000}, {47.001, 8.0, 505, 1010}}, name).release());
        engine->adoptGpx(std::move(gpx), "/tmp/walk.gpx");
        engine->setMark(true);
        engine->setCursor(1);
        engine->setMark(false);
    }

    // Each cell where the tree draws it: the first column's text after the
    // level's indent and the twisty, the second's after the inset; a text
    // fits when it ends before its column does.
    void expectEveryTextFits()
    {
        const Tree& tree = *engine->mInfoTree;
        ASSERT_EQ(tree.mColumns.size(), 2u);
        const int parameterWidth = tree.mColumns[0].width;
        const int valueWidth = tree.mColumns[1].width;
        // Beside the vertical bar, when the rows need it, so the bar hides no
        // value's end and no horizontal bar appears.
        const int room = tree.mW - (tree.mVScroll.visible ? Tree::kScrollBarThickness : 0);
        EXPECT_LE(parameterWidth + valueWidth, room);
        EXPECT_FALSE(tree.mHScroll.visible) << "no horizontal scrolling";
        ASSERT_FALSE(tree.mItems.empty());
        for (const Tree::Item& item : tree.mItems) {
            ASSERT_EQ(item.cells.size(), 2u);
            const int labelStart = item.level * Tree::kIndent + Tree::kTextInset + Tree::kIndent;
            EXPECT_LE(labelStart + widthOf(tree, item.cells[0]), parameterWidth) << item.cells[0];
            EXPECT_FALSE(endsWith(item.cells[0], kEllipsis)) << "labels are whole: " << item.cells[0];
            EXPECT_LE(Tree::kTextInset + widthOf(tree, item.cells[1]), valueWidth) << item.cells[1];
        }
    }

    std::string cellOf(int id, int column) const
    {
        for (const Tree::Item& item : engine->mInfoTree->mItems)
            if (item.id == id)
                return item.cells.at(column);
        return "(no row " + std::to_string(id) + ")";
    }
};

TEST_F(InfoTreeColumns, LabelsSetTheParameterColumnAndEveryTextFits)
{
    openWith("tests", "Walk");
    expectEveryTextFits();
    EXPECT_EQ(cellOf(2, 0), "Track analyses");
    EXPECT_EQ(cellOf(13, 0), "GPX version");
    EXPECT_EQ(cellOf(12, 1), "tests");
    // The widest label decides, so the column is no wider than it needs.
    const Tree& tree = *engine->mInfoTree;
    int widest = 0;
    for (const Tree::Item& item : tree.mItems)
        widest = std::max(widest, item.level * Tree::kIndent + 2 * Tree::kTextInset + Tree::kIndent +
                                      widthOf(tree, item.cells[0]));
    EXPECT_EQ(tree.mColumns[0].width, std::max(widest, widthOf(tree, "Parameter") + 2 * Tree::kTextInset));
}

TEST_F(InfoTreeColumns, ValuesTooLongEndInAnEllipsis)
{
    const std::string creator = "Garmin Connect Export Service with a very long creator text, version 12.4.7 (build 20260218)";
    const std::string name = "A walk round the whole lake and over both hills to the far village";
    openWith(creator, name);
    EXPECT_TRUE(engine->mInfoTree->mVScroll.visible) << "with both markers the rows are taller than the tree";
    expectEveryTextFits();
    for (const auto& [id, full] : {std::pair<int, std::string>{12, creator}, {10, name}}) {
        const std::string shown = cellOf(id, 1);
        ASSERT_TRUE(endsWith(shown, kEllipsis)) << shown;
        const std::string head = shown.substr(0, shown.size() - kEllipsis.size());
        EXPECT_FALSE(head.empty());
        EXPECT_EQ(full.compare(0, head.size(), head), 0) << "a head of the text: " << shown;
    }
    // Short values stay whole.
    EXPECT_EQ(cellOf(13, 1), "1.1");
    EXPECT_EQ(cellOf(29, 1), "2");
}

// A window made taller or shorter changes whether the rows need the vertical
// bar: the columns are fitted again, as at the start, to fill the tree's room
// beside the bar or without it, and a value cut for the narrower room shows
// more of itself in the wider one.
TEST_F(InfoTreeColumns, AResizedWindowFitsTheColumnsAgain)
{
    const std::string creator = "Garmin Connect Export Service with a long creator text";
    openWith(creator, "Walk");
    const auto resize = [&](int w, int h) {
        GuiEngine::resizeAppWindow(window, w, h);
        window->main_window->resize(window->renderer, w, h);
        engine->layout(window);
    };
    const Tree& tree = *engine->mInfoTree;
    std::string shortTree;
    for (const int height : {720, 1200, 720, 1200}) {
        resize(1100, height);
        SCOPED_TRACE("window height " + std::to_string(height));
        const bool bar = height < 1000;
        EXPECT_EQ(tree.mVScroll.visible, bar) << "the rows fit the taller tree";
        expectEveryTextFits();
        EXPECT_EQ(tree.mColumns[0].width + tree.mColumns[1].width, tree.mW - 4 - (bar ? Tree::kScrollBarThickness : 0))
            << "the columns fill the room";
        const std::string shown = cellOf(12, 1);
        ASSERT_TRUE(endsWith(shown, kEllipsis)) << shown;
        if (bar)
            shortTree = shown;
        else
            EXPECT_GT(shown.size(), shortTree.size()) << shown << " against " << shortTree;
    }
}

} // namespace

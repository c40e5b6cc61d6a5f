/*
 * Tests ColumnCustomComponent, a component placed in a table cell, through a subclass that paints
 * its cell red. Model gives column 2 of five rows such a cell, and RecordingTable logs the mouse
 * downs and ups that reach the table itself. The fixture puts the table on the desktop so click()
 * can feed events through its peer as the window system would. The tests check which clicks select
 * a row and which reach the table, that the content paints and holds the tooltip, and that a cell
 * moved between parents follows its new one.
 */
#include "padkit/ui/ColumnCustomComponent.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::ColumnCustomComponent;

// Records what reaches the table itself, as a view's context menu would see it.
class RecordingTable : public juce::TableListBox
{
public:
    using juce::TableListBox::TableListBox;

    void mouseDown (const juce::MouseEvent& e) override
    {
        downs.add (e.getPosition());
        juce::TableListBox::mouseDown (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        ups.add (e.getPosition());
        juce::TableListBox::mouseUp (e);
    }

    juce::Array<juce::Point<int>> downs, ups;
};

class TimeCell : public ColumnCustomComponent
{
public:
    using ColumnCustomComponent::ColumnCustomComponent;

    void paintColumn (juce::Graphics& g, int width, int height) override
    {
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, width, height);
    }
};

class Model : public juce::TableListBoxModel
{
public:
    juce::TableListBox* table = nullptr;

    int getNumRows() override { return 5; }
    void paintRowBackground (juce::Graphics&, int, int, int, bool) override {}
    void paintCell (juce::Graphics&, int, int, int, int, bool) override {}

    // Only column 2 gets a component. A component of another type is deleted and replaced, and the
    // row is set on every call because the table may hand over a cell last used for another row.
    juce::Component* refreshComponentForCell (int row, int columnId, bool, juce::Component* existing) override
    {
        if (columnId != 2)
            return nullptr;

        auto* cell = dynamic_cast<TimeCell*> (existing);
        if (cell == nullptr)
        {
            delete existing;
            cell = new TimeCell (table);
        }
        cell->setRow (row);
        return cell;
    }
};

struct CellFixture : ::testing::Test
{
    Model model;
    // Declared after model, so it is destroyed first and never outlives the model it points at.
    RecordingTable table{ "table", &model };
    std::unique_ptr<juce::ComponentPeer> peerHolder;

    void SetUp() override
    {
        // Clicks need a real peer; without an X display the test stops here.
        ASSERT_FALSE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty()) << "needs an X display";
        model.table = &table;
        table.getHeader().addColumn ("name", 1, 100);
        table.getHeader().addColumn ("time", 2, 80);
        table.setRowHeight (20);
        // With no header, row r spans y 20r to 20r + 20 and column 2 spans x 100 to 180, so (140,
        // 70) is the middle of row 3's time cell.
        table.setHeaderHeight (0);
        table.setBounds (0, 0, 200, 120);
        table.addToDesktop (0);
        table.setVisible (true);
        table.updateContent();
    }

    void TearDown() override { table.removeFromDesktop(); }

    // A click as the window system delivers it.
    void click (juce::Point<float> pos, juce::ModifierKeys buttons)
    {
        auto* peer = table.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto t = juce::Time::getMillisecondCounter();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, buttons, 1.0f, 0.0f, t);
        // The release comes 20 ms later with no buttons held.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys(), 1.0f, 0.0f, t + 20);
    }

    TimeCell* cellOfRow (int row) { return dynamic_cast<TimeCell*> (table.getCellComponent (2, row)); }
};

TEST_F (CellFixture, LeftClickOnCellSelectsItsRow)
{
    ASSERT_NE (cellOfRow (3), nullptr);
    click ({ 140.0f, 3 * 20.0f + 10.0f }, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (table.getSelectedRow(), 3);
    // A left click is handled in the cell and never reaches the table's mouseDown.
    EXPECT_TRUE (table.downs.isEmpty());
}

TEST_F (CellFixture, RightClickOnCellSelectsRowAndReachesTheTable)
{
    click ({ 140.0f, 1 * 20.0f + 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (table.getSelectedRow(), 1);
    ASSERT_EQ (table.downs.size(), 1);
    ASSERT_EQ (table.ups.size(), 1);
    // Reported in table coordinates: the middle of row 1, at y = 20 + 10.
    EXPECT_EQ (table.downs[0], juce::Point<int> (140, 30));
}

TEST_F (CellFixture, ClickOutsideTheCellIsLeftToTheRow)
{
    // x = 40 lies in column 1, which has no component.
    click ({ 40.0f, 2 * 20.0f + 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (table.getSelectedRow(), 2); // the row's own handling
    EXPECT_TRUE (table.downs.isEmpty());
}

TEST_F (CellFixture, ContentPaintsThroughTheOwnerAndCarriesTheTooltip)
{
    auto* cell = cellOfRow (0);
    ASSERT_NE (cell, nullptr);
    cell->setTooltip ("0.52 sec");
    EXPECT_EQ (cell->getContent().getTooltip(), "0.52 sec");
    EXPECT_EQ (cell->getContent().getBounds(), cell->getLocalBounds());

    const auto image = cell->createComponentSnapshot (cell->getLocalBounds(), true, 1.0f);
    // The snapshot includes the content, whose middle pixel comes from TimeCell::paintColumn.
    EXPECT_EQ (image.getPixelAt (cell->getWidth() / 2, cell->getHeight() / 2), juce::Colours::red);
}

TEST_F (CellFixture, CellListensToWhicheverRowHoldsIt)
{
    // This cell sits outside the table and stands for row 4; it is placed where a right click at x
    // = 140 falls on it.
    TimeCell cell (&table);
    cell.setRow (4);
    cell.setBounds (100, 0, 80, 20);

    juce::Component firstRow, secondRow;
    for (auto* row : { &firstRow, &secondRow })
    {
        row->setBounds (0, 200, 200, 20);
        row->addToDesktop (0);
        row->setVisible (true);
    }

    const auto rightClickOn = [] (juce::Component& row)
    {
        const auto t = juce::Time::getMillisecondCounter();
        row.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 140.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier, 1.0f, 0.0f, t);
        row.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 140.0f, 10.0f }, {}, 1.0f, 0.0f, t + 20);
    };

    firstRow.addAndMakeVisible (cell);
    // Adding the cell to secondRow takes it out of firstRow.
    secondRow.addAndMakeVisible (cell);
    rightClickOn (firstRow); // no longer the cell's row
    EXPECT_TRUE (table.downs.isEmpty());

    rightClickOn (secondRow);
    // The table selects the cell's row, 4, whichever component holds the cell.
    EXPECT_EQ (table.getSelectedRow(), 4);
    EXPECT_EQ (table.downs.size(), 1);
    EXPECT_EQ (table.ups.size(), 1);

    secondRow.removeChildComponent (&cell);
    firstRow.removeFromDesktop();
    secondRow.removeFromDesktop();
}
} // namespace

#pragma once

#include "common/LocaleObserver.h"
#include "padkit/service/ClipboardObserver.h"
#include "padkit/slot/DraggableTableListBox.h"
#include "padkit/slot/ISlotCommandDispatcher.h"
#include "padkit/slot/SlotObserver.h"
#include "padkit/slot/SlotPadPanel.h"
#include "padkit/ui/AreaHeader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace padkit::slot
{
/** The BANK EDIT area: the four slots of the selected bank with their letter,
    name, loop mark and playback time, and the bank's total time against the
    device's budget.

    It shows what the slot view model pushes and turns gestures into the
    model's commands: selecting, renaming, cutting, copying, pasting,
    deleting, swapping by drag and assigning samples or files dropped on a
    row. The only choices it makes are the confirmations before overwriting
    and deleting.

    Message thread only.
*/
class SlotView : public juce::Component,
                 public juce::DragAndDropContainer,
                 public SlotObserver,
                 public padkit::service::ClipboardObserver,
                 public common::LocaleObserver,
                 private juce::ChangeListener
{
public:
    class TableListBoxModel;

    /** The bank's total playback time on a meter that fills at the budget. */
    class TotalTimeComp : public juce::Component
    {
    public:
        void setTotal (double seconds);
        double getTotal() const noexcept { return totalSec; }

        /** The bar's width: full (78) at the budget, red beyond it. */
        static int barWidth (double seconds);
        static bool isOverBudget (double seconds);

        void paint (juce::Graphics&) override;

    private:
        double totalSec = 0.0;
    };

    enum ColumnId
    {
        numberColumn = 1,
        loopColumn = 2,
        nameColumn = 3,
        timeColumn = 4
    };

    enum MenuItemId
    {
        cutItem = 1,
        copyItem,
        pasteItem,
        deleteItem,
        renameItem
    };

    static constexpr int rowHeight = 34;
    static constexpr juce::uint32 backgroundColour = 0xff232323;
    static constexpr juce::uint32 rowColour = 0xff424242;

    /** With a pad dispatcher the view also shows the four pads under its list. */
    explicit SlotView (ISlotCommandDispatcher& dispatcher, ISlotPadCommandDispatcher* padDispatcher = nullptr);

    /** Pad panel 0..3, to be registered with the pad view model; null for other indices or without pads. */
    SlotPadPanel* getSlotPadPanel (int slot) const noexcept;
    ~SlotView() override;

    //==============================================================================
    void onSlotLoaded (const std::unique_ptr<SlotListInfoData>& info) override;
    void onSlotChanged (int idx, bool hasAudio, const juce::String& name, double timeSec, bool loop) override;
    void onBankNameChanged (const juce::String& name) override;
    void onSlotNameChanged (int idx, const juce::String& name) override;
    void onSlotTimeChanged (int idx, double timeSec) override;
    void onSlotLoopChanged (int idx, bool loop) override;
    void onSlotSelected (int idx) override;
    void onClipboardChanged (padkit::service::ClipboardInfoData info) override;
    void onLanguageChanged() override;

    //==============================================================================
    /** Slot `row`'s name; empty outside the list or before the first load. */
    juce::String getText (int column, int row) const;

    /** The clipboard's slot pasted on a row, after confirmation when the row
        holds audio. */
    void onItemPasted (int row);

    /** A sample or file dropped on a row, after confirmation when the row
        holds audio. */
    void onItemDropped (int row, const juce::String& path);
    void onFilesDropped (int row, const juce::StringArray& paths);

    /** Files handed to the application from outside (a second start's
        command line): offered to the selected slot as a drop on its row would
        be, the first file only and only an audio file. */
    void onFilesOffered (const juce::StringArray& paths);

    //==============================================================================
    // Used by the table, its model and its cells.
    bool hasAudio (int row) const;
    bool isLoop (int row) const;
    double getTimeSec (int row) const;
    bool hasSlotOnClipboard() const noexcept;

    void onNameEdited (int row, const juce::String& text);
    void onRowsMoved (int sourceRow, int targetRow);
    bool onKeyPressed (int row, const juce::KeyPress& key);
    void onRightClick (int row);
    void deleteWithConfirmation (int row);
    void showNameEditor (int row);

    /** The context menu of a row, and what each of its items does. */
    juce::PopupMenu createContextMenu (int row) const;
    void performMenuItem (int row, int itemId);

    DraggableTableListBox& getTable() noexcept { return *table; }
    TotalTimeComp& getTotalTimeComp() noexcept { return totalTime; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ISlotCommandDispatcher& dispatcher;
    std::unique_ptr<SlotListInfoData> info;
    int clipboardKind = 0;
    juce::String clipboardName;

    std::unique_ptr<TableListBoxModel> tableModel;
    std::unique_ptr<DraggableTableListBox> table;
    TotalTimeComp totalTime;
    std::array<std::unique_ptr<SlotPadPanel>, 4> padPanels;
    padkit::ui::AreaHeader areaHeader;

    // True while the view itself selects a row the model told it about, so
    // the selection is not sent back as a new command.
    bool selectingFromModel = false;

    bool isValidRow (int row) const noexcept;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void refreshTable();
    void updateRowEnablement();
    void updateTotal();
    void selectRowFromModel (int row);
    void autoSizeNameColumn();
    void layOutPadPanels();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotView)
};
} // namespace padkit::slot

#pragma once

#include "common/LocaleObserver.h"
#include "padkit/bank/BankObserver.h"
#include "padkit/bank/DraggableTableListBox.h"
#include "padkit/bank/IBankCommandDispatcher.h"
#include "padkit/service/ClipboardObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::bank
{
/** The BANKS area: the 15 banks of the device set with their favourite star,
    number, name and time meter, and the EXPORT button.

    It shows what the bank view model pushes and turns gestures into the
    model's commands: selecting, marking the favourite, renaming, copying,
    pasting, deleting, reordering by drag and loading banks dragged from the
    collection. The only choices it makes are the ones a user sees before a
    command is sent: a numbered name where a paste or a drop would repeat one,
    and the confirmations before overwriting and deleting.

    Message thread only.
*/
class BankView : public juce::Component,
                 public juce::DragAndDropContainer,
                 public juce::Button::Listener,
                 public BankObserver,
                 public padkit::service::ClipboardObserver,
                 public common::LocaleObserver
{
public:
    class TableListBoxModel;
    class ExportButton;

    enum ColumnId
    {
        favoriteColumn = 1,
        numberColumn = 2,
        nameColumn = 3,
        timeColumn = 4
    };

    enum MenuItemId
    {
        copyItem = 1,
        pasteItem,
        deleteItem,
        renameItem
    };

    static constexpr int rowHeight = 28;
    static constexpr int exportButtonWidth = 270;
    static constexpr int exportButtonHeight = 40;
    static constexpr juce::uint32 backgroundColour = 0xff232323;
    static constexpr int headerLeftWidth = 137;
    static constexpr int headerRightWidth = 276;
    static constexpr int headerHeight = 29;

    explicit BankView (IBankCommandDispatcher& dispatcher);
    ~BankView() override;

    //==============================================================================
    void onBankLoaded (const std::unique_ptr<BankListInfoData>& info) override;
    void onBankChanged (int idx, const juce::String& name, double timeSec) override;
    void onBankNameChanged (int idx, const juce::String& name) override;
    void onBankTimeChanged (int idx, double timeSec) override;
    void onFavoriteChanged (int idx) override;
    void onBankSelected (int idx) override;
    void onClipboardChanged (padkit::service::ClipboardInfoData info) override;
    void onLanguageChanged() override;

    //==============================================================================
    /** Bank `row`'s name; empty outside the list or before the first load. */
    juce::String getText (int column, int row) const;

    /** True when a bank other than `row` has exactly this name. */
    bool existsInOtherRows (int column, int row, const juce::String& name) const;

    /** The first bank with exactly this name, or -1. */
    int indexOf (const juce::String& name) const;

    /** The name with the first free "(n)" from 2 up, on a base short enough
        that the result stays within the name limit. */
    juce::String getIncrementedName (const juce::String& name) const;

    /** A bank of the collection dropped on a row: loaded under a free name,
        after confirmation when the row holds a bank. */
    void onItemDropped (int collectionIdx, const juce::String& name, int targetRow);

    /** The clipboard's bank pasted on a row, under a free name, after
        confirmation when the row holds a bank. */
    void onItemPasted (int targetRow, const juce::String& clipboardName);

    //==============================================================================
    // Used by the table, its model and its cells.
    bool hasInfo() const noexcept { return info != nullptr; }
    int getFavoriteIdx() const noexcept;
    int getSelectedIdx() const noexcept;
    double getTimeSec (int row) const;
    bool isBankEmpty (int row) const;
    bool hasBankOnClipboard() const noexcept;

    void onFavoriteClicked (int row);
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
    juce::Button& getExportButton() noexcept;

    void paint (juce::Graphics&) override;

    /** Redraws the window once a dropped row's image has faded out. */
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    IBankCommandDispatcher& dispatcher;
    std::unique_ptr<BankListInfoData> info;
    int clipboardKind = 0;
    juce::String clipboardName;

    std::unique_ptr<TableListBoxModel> tableModel;
    std::unique_ptr<DraggableTableListBox> table;
    std::unique_ptr<ExportButton> exportButton;
    std::unique_ptr<juce::Drawable> headerLeft, headerRight;

    // True while the view itself selects a row the model told it about, so
    // the selection is not sent back as a new command.
    bool selectingFromModel = false;

    // Owned rather than a free-standing delayed call, so that a view that
    // goes before it fires takes it along.
    struct WindowRepaintTimer : public juce::Timer
    {
        explicit WindowRepaintTimer (juce::Component& c)
            : owner (c)
        {
        }

        void timerCallback() override
        {
            stopTimer();

            if (auto* window = owner.getTopLevelComponent())
                window->repaint();
        }

        juce::Component& owner;
    };

    WindowRepaintTimer repaintAfterDrag{ *this };

    bool isValidRow (int row) const noexcept;
    void refreshTable();
    void selectRowFromModel (int row);
    void autoSizeNameColumn();
    void updateTooltips();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankView)
};
} // namespace padkit::bank

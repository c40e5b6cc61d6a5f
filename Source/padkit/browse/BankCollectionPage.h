#pragma once

#include "padkit/browse/BrowseObserver.h"
#include "padkit/browse/DraggableTableListBox.h"
#include "padkit/browse/IBrowseCommandDispatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

namespace padkit::browse
{
/** BANK COLLECTION: the banks saved on this computer, up to the
    collection's capacity, each with its name and time meter.

    A bank dragged here from the bank list is saved (asking to overwrite or
    save under another name when its name is taken); entries are reordered by
    dragging them to a gap, renamed and deleted; an entry dragged onto the
    bank list is loaded there. It shows what the browse view model pushes and
    decides only what the user sees before a command goes out: the suggested
    free name and the confirmations. Message thread only. */
class BankCollectionPage : public juce::Component,
                           public juce::DragAndDropContainer,
                           public BrowseObserver
{
public:
    class TableListBoxModel;

    enum ColumnId
    {
        nameColumn = 1,
        timeColumn = 2
    };

    static constexpr int rowHeight = 28;
    static constexpr int timeColumnWidth = 80;

    explicit BankCollectionPage (IBrowseCommandDispatcher& dispatcher);
    ~BankCollectionPage() override;

    void onCollectionLoaded (const std::vector<BankInfoData>& entries) override;
    void onCollectionChanged (int idx, const juce::String& name, double timeSec) override;
    void onCollectionNameChanged (int idx, const juce::String& name) override;
    void onCollectionSelected (int idx) override;

    /** Entry `row`'s name; empty before the first load or outside the list. */
    juce::String getText (int column, int row) const;
    double getTimeSec (int row) const;
    int getNumEntries() const noexcept { return numEntries; }

    /** A bank of the device set dropped here: saved under its name, or after
        the overwrite / save-as question when that name is taken. A bank
        longer than the device plays goes straight to the service, which
        refuses it, so the user learns that before typing a name. */
    void onItemDropped (int bankIndex, const juce::String& name);

    /** The played time of a bank of the device set, as the bank list shows it. */
    std::function<double (int bankIndex)> bankTimeSec;

    /** The name offered when a bank is saved under another name. */
    juce::String getSuggestedName (const juce::String& name) const;

    /** Saves under newName unless an entry has it; false when refused. */
    bool saveAs (int bankIndex, const juce::String& newName);

    void onNameEdited (int row, const juce::String& text);
    void deleteWithConfirmation (int row);
    void showNameEditor (int row);
    void onRightClick (int row);

    /** The cells re-make their translated tooltips. */
    void updateTooltip();

    juce::Label& getCapacityLabel() noexcept { return capacityLabel; }
    DraggableTableListBox& getTable() noexcept { return *table; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    IBrowseCommandDispatcher& dispatcher;
    juce::Label capacityLabel{ "capacityLabel" };
    std::unique_ptr<TableListBoxModel> tableModel;
    std::unique_ptr<DraggableTableListBox> table;
    int numEntries = 0;
    std::optional<std::vector<BankInfoData>> entries;
    std::unique_ptr<juce::Drawable> header;

    bool isEntry (int row) const noexcept;
    int indexOf (const juce::String& name) const;
    void updateTableBackground();
    void refreshTable();
    void autoSizeNameColumn();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankCollectionPage)
};
} // namespace padkit::browse

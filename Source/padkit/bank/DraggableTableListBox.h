#pragma once

#include "padkit/ui/ReorderableTableListBox.h"

namespace padkit::bank
{
/** The bank list's table: it takes its own bank drags, to reorder, and banks
    dragged from the collection. */
class DraggableTableListBox : public padkit::ui::ReorderableTableListBox
{
public:
    DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel);

    /** (collection index, bank name, target row): a saved bank dropped on a row. */
    std::function<void (int, const juce::String&, int)> itemDroppedCallback;

protected:
    bool isInterestedInOtherDrag (const juce::String& description) const override;
    void otherItemDropped (const SourceDetails& details, int targetRow) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableTableListBox)
};
} // namespace padkit::bank

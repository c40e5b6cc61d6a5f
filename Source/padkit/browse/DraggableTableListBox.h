#pragma once

#include "padkit/ui/ReorderableTableListBox.h"

namespace padkit::browse
{
/** The bank collection's table: its own entries are moved to the gap under
    the pointer, and banks dragged from the bank list are saved into it. */
class DraggableTableListBox : public padkit::ui::ReorderableTableListBox
{
public:
    DraggableTableListBox (const juce::String& name, juce::TableListBoxModel* tableModel);

    /** (bank index, bank name): a bank of the device set dropped here. */
    std::function<void (int, const juce::String&)> bankDroppedCallback;

    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    static constexpr juce::uint32 outlineColour = 0xff333333;

protected:
    bool isInterestedInOtherDrag (const juce::String& description) const override;
    void otherItemDropped (const SourceDetails&, int) override {}

private:
    static bool isBankDrag (const SourceDetails&);
    void setOutline (juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableTableListBox)
};
} // namespace padkit::browse

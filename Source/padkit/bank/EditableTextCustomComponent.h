#pragma once

#include "padkit/ui/EditableNameCell.h"

namespace padkit::bank
{
class BankView;

/** The name of one bank row; an edit goes to the view. An unnamed bank shows
    a hint in its place. */
class EditableTextCustomComponent : public padkit::ui::EditableNameCell
{
public:
    EditableTextCustomComponent (BankView& view, juce::TableListBox& table);

    void paint (juce::Graphics&) override;

    static constexpr juce::uint32 placeholderColour = 0xff555555;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableTextCustomComponent)
};
} // namespace padkit::bank

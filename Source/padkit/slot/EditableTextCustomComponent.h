#pragma once

#include "padkit/ui/EditableNameCell.h"

namespace padkit::slot
{
class SlotView;

/** The name of one slot row; an edit goes to the view. */
class EditableTextCustomComponent : public padkit::ui::EditableNameCell
{
public:
    EditableTextCustomComponent (SlotView& view, juce::TableListBox& table);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditableTextCustomComponent)
};
} // namespace padkit::slot

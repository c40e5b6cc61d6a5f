#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::bank
{
class BankView;

/** The favourite star of one bank row. Its state only follows the view's
    favourite index: a click on an unlit star moves the favourite here, a
    click on the lit one changes nothing, so there is always one favourite. */
class FavoriteColumnCustomComponent : public juce::DrawableButton
{
public:
    explicit FavoriteColumnCustomComponent (BankView& view);

    void setRow (int newRow) noexcept { row = newRow; }
    int getRow() const noexcept { return row; }

    void clicked() override;

private:
    BankView& view;
    int row = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FavoriteColumnCustomComponent)
};
} // namespace padkit::bank

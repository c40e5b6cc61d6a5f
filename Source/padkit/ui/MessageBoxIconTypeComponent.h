#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** An invisible marker inside an alert window that tells the look and feel
    which icon to draw. */
class MessageBoxIconTypeComponent : public juce::Component
{
public:
    enum IconType
    {
        NoIcon = 0,
        HintIcon = 1,
        QuestionIcon = 2,
        WarningIcon = 3,
        InfoIcon = 4
    };

    MessageBoxIconTypeComponent() = default;

    void setIconType (IconType type) noexcept { iconType = type; }
    IconType getIconType() const noexcept { return iconType; }

private:
    IconType iconType = NoIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageBoxIconTypeComponent)
};
} // namespace padkit::ui

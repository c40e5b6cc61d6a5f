#pragma once

#include "padkit/ui/ColumnCustomComponent.h"

namespace padkit::slot
{
/** The loop or one-shot mark of a slot; nothing on a slot without audio. */
class LoopColumnCustomComponent : public padkit::ui::ColumnCustomComponent
{
public:
    explicit LoopColumnCustomComponent (juce::TableListBox* table);
    ~LoopColumnCustomComponent() override;

    /** Repaints only when the flag changes. */
    void setLoop (bool shouldLoop);
    bool isLoop() const noexcept { return loop; }

    /** Re-made from the flag and the enablement in the current language. */
    void updateTooltip();

    void paintColumn (juce::Graphics&, int width, int height) override;
    void enablementChanged() override;

    static constexpr int markWidth = 16;
    static constexpr int markHeight = 10;

private:
    bool loop = false;
    std::unique_ptr<juce::Drawable> oneShotImage, loopImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopColumnCustomComponent)
};
} // namespace padkit::slot

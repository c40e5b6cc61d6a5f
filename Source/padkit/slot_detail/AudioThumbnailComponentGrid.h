#pragma once

#include "padkit/slot_detail/AudioThumbnailComponent.h"

namespace padkit::slot_detail
{
/** The dashed beat lines between the markers of the waveform view. It lies
    over the waveform and lets every mouse event through. */
class AudioThumbnailComponent::Grid : public juce::Component
{
public:
    Grid();

    /** The marker columns; the spacing follows them, also when only a marker moved. */
    void setMarkers (int startColumn, int endColumn);

    /** Beats between the markers (0: no lines). */
    void setBeats (double beats);

    double getBeats() const noexcept { return numBeats; }
    float getSpacing() const noexcept { return spacing; }

    /** Lines closer than this would merge into a grey band. */
    static constexpr float minimumSpacing = 6.0f;

    void paint (juce::Graphics&) override;

private:
    const float dashPattern[2] = { 2.0f, 2.0f };
    int startX = 0, endX = 0;
    double numBeats = 0.0;
    float spacing = 0.0f;

    void updateSpacing();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Grid)
};
} // namespace padkit::slot_detail

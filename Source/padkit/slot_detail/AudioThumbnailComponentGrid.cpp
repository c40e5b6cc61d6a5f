/*
 * Keeps the marker columns and the beat count, recomputes the pixel spacing whenever either
 * changes, and paints dashed vertical lines strictly between the markers.
 */
#include "padkit/slot_detail/AudioThumbnailComponentGrid.h"

namespace padkit::slot_detail
{
AudioThumbnailComponent::Grid::Grid()
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void AudioThumbnailComponent::Grid::setMarkers (int startColumn, int endColumn)
{
    if (startColumn == startX && endColumn == endX)
        return;

    startX = startColumn;
    endX = endColumn;
    updateSpacing();
}

void AudioThumbnailComponent::Grid::setBeats (double beats)
{
    if (beats == numBeats)
        return;

    numBeats = beats;
    updateSpacing();
}

void AudioThumbnailComponent::Grid::updateSpacing()
{
    // Example: markers at columns 100 and 400 with 4 beats give 75 px, so lines fall at 175, 250
    // and 325, and the end marker itself gets none.
    spacing = numBeats > 0.0 ? (float) ((endX - startX) / numBeats) : 0.0f;
    repaint();
}

void AudioThumbnailComponent::Grid::paint (juce::Graphics& g)
{
    if (numBeats <= 0.0 || spacing < minimumSpacing)
        return;

    g.setColour (juce::Colour (0xff666666));
    const auto height = (float) getHeight();

    for (int k = 1;; ++k)
    {
        const auto position = (float) startX + (float) k * spacing;

        if (position >= (float) endX)
            break;

        // Rounding and then adding half a pixel puts the 1 px line on a pixel centre.
        const auto x = (float) juce::roundToInt (position) + 0.5f;
        g.drawDashedLine ({ x, 0.0f, x, height }, dashPattern, 2, 1.0f);
    }
}
} // namespace padkit::slot_detail

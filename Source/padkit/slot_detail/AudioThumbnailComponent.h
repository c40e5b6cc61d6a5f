#pragma once

#include "padkit/slot_detail/AudioThumbnail.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace padkit::slot_detail
{
/** The waveform strip of the slot detail editor: the slot's WAV as a
    bottom-anchored level picture that zooms and scrolls in time, the trim
    range as a start and an end marker with the outside shaded, a dashed beat
    grid between the markers and the play cursor of the preview transport.
    Gestures become marker moves, reported through the position callbacks, or
    seeks of the transport. All times are seconds. Message thread only.

    It broadcasts a change whenever the visible range changes, so that the
    host can enable its zoom buttons with canZoomIn() and canZoomOut(). */
class AudioThumbnailComponent : public juce::Component,
                                public juce::ChangeListener,
                                public juce::ChangeBroadcaster,
                                public juce::ScrollBar::Listener,
                                private juce::Timer
{
public:
    class Grid;

    using PositionChangedCallback = std::function<void (double seconds, juce::NotificationType)>;

    AudioThumbnailComponent (juce::AudioFormatManager& formatManager, juce::Slider& zoomSlider);
    ~AudioThumbnailComponent() override;

    /** Shows a file (an empty URL shows nothing) with the whole file in view. */
    void setURL (const juce::URL& url);

    /** Moves a marker without calling its callback. */
    void setStartPosition (double seconds);
    void setEndPosition (double seconds);

    /** The number of beats between the markers, for the grid (0: no grid). */
    void setBeat (double beats);

    /** Shows the play cursor while the transport plays, or hides it. */
    void setCursorVisible (bool shouldBeVisible);

    void setTransportSource (std::weak_ptr<juce::AudioTransportSource> transport);
    void clearTransportSource();

    void setPositionChangedCallback (PositionChangedCallback startChanged, PositionChangedCallback endChanged);

    /** Zoom one step around the marker moved last. */
    void zoomIn();
    void zoomOut();

    /** Zoom one step around the pixel column x. */
    void zoomIn (float x);
    void zoomOut (float x);

    bool canZoomIn() const;
    bool canZoomOut() const;
    void resetZoom();

    /** Zoom from the host's slider value: 0 shows the whole file, 0.6 and above
        show 40 % of it, centred on the centre of the current view. */
    void setZoomFactor (double factor);

    void clearThumbnailCache();
    void clearThumbnailCache (const juce::URL& url);

    juce::Range<double> getVisibleRange() const noexcept { return visibleRange; }
    int getZoomPower() const noexcept { return zoomPower; }
    int getLastMarkerMoved() const noexcept { return lastMarkerMoved; }
    const AudioThumbnail& getThumbnail() const noexcept { return thumbnail; }

    static constexpr double minimumVisibleLength = 0.4;
    static constexpr int scrollBarHeight = 9;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;

private:
    enum class Marker
    {
        none,
        start,
        end
    };

    const juce::Colour startMarkerColour{ 0xffffd400 };
    const juce::Colour endMarkerColour{ 0xffff6400 };

    std::weak_ptr<juce::AudioTransportSource> transportSource;
    juce::Slider& zoomSlider; // the host's; its value arrives through setZoomFactor()
    juce::ScrollBar scrollBar{ false };
    juce::AudioThumbnailCache thumbnailCache{ 20 };
    AudioThumbnail thumbnail;

    juce::Range<double> visibleRange;
    juce::DrawableRectangle playCursor;
    double startPosition = 0.0, endPosition = 0.0;
    juce::DrawableRectangle startMarker, startShade, endShade, endMarker;
    std::unique_ptr<juce::Drawable> startHandle, endHandle;
    std::unique_ptr<Grid> grid;
    bool draggingStart = false, draggingEnd = false;
    PositionChangedCallback onStartChanged, onEndChanged;
    int lastMarkerMoved = 0;
    int zoomPower = 0;
    static constexpr float wheelThreshold = 0.125f;
    float wheelAccumulated = 0.0f;

    double getFileLength() const;
    int getWaveformHeight() const noexcept;
    int timeToX (double time) const;
    double xToTime (float x) const;

    void setVisibleRange (juce::Range<double> range);
    void zoomAround (float x, double newLength);
    void refresh();
    void layoutMarkers();

    Marker pickMarker (juce::Point<float> position) const;
    void showHover (Marker marker);
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioThumbnailComponent)
};
} // namespace padkit::slot_detail

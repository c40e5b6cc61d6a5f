/*
 * Shows one audio file as a zoomable, scrollable waveform with a draggable start marker and end
 * marker, a playback cursor and a beat grid. The view is the time range `visibleRange`. Every
 * zoom, scroll or scroll-bar move goes through `refresh`, which syncs the scroll bar, places the
 * markers and shades, repaints and notifies listeners. Mouse handling picks the nearer visible
 * marker. While a marker is dragged its new time goes to the owner's callbacks, which send it back
 * through `setStartPosition` or `setEndPosition`. A click or drag away from the markers seeks a
 * transport that is held weakly.
 */
#include "padkit/slot_detail/AudioThumbnailComponent.h"

#include "common/ThreadRules.h"
#include "padkit/slot_detail/AudioThumbnailComponentGrid.h"
#include "padkit/slot_detail/SlotDetailSvgImages.h"

#include <cmath>

namespace padkit::slot_detail
{
namespace
{
    constexpr int samplesPerThumbSample = 512;
    constexpr int cursorRefreshHz = 40;
    constexpr int markerWidth = 2;
    constexpr int handleOffset = 9;
    constexpr double pickTolerance = 0.001;
    const juce::Colour waveformColour{ 0xffdf8a20 };

    // Replaces every "white" in the arrow SVG with the colour as a "#RRGGBB" string. If the SVG
    // does not parse, the result is an empty rectangle, so callers always get a drawable.
    std::unique_ptr<juce::Drawable> makeHandle (juce::Colour colour)
    {
        const auto svg = juce::String::fromUTF8 (SvgImages::arrow).replace ("white", "#" + colour.toDisplayString (false));
        const auto xml = juce::parseXML (svg);
        return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : std::make_unique<juce::DrawableRectangle>();
    }

    // An empty URL gives null. Callers treat null as "no source": `setURL` clears the thumbnail
    // and `clearThumbnailCache` removes nothing.
    std::unique_ptr<juce::InputSource> makeInputSource (const juce::URL& url)
    {
        if (url.isEmpty())
            return {};

        // With the file's time in the hash a rewritten file never meets the old picture.
        if (url.isLocalFile())
            return std::make_unique<juce::FileInputSource> (url.getLocalFile(), true);

        // A non-local URL is read as a stream, and its hash does not include any file time.
        return std::make_unique<juce::URLInputSource> (url);
    }
} // namespace

AudioThumbnailComponent::AudioThumbnailComponent (juce::AudioFormatManager& formatManager, juce::Slider& slider)
    : zoomSlider (slider)
    , thumbnail (samplesPerThumbSample, formatManager, thumbnailCache)
    , startHandle (makeHandle (startMarkerColour))
    , endHandle (makeHandle (endMarkerColour))
    , grid (std::make_unique<Grid>())
{
    // Opaque means `paint` must cover every pixel, which its black fill does.
    setOpaque (true);

    addAndMakeVisible (*grid);

    // The shades, markers and handles are added hidden. `refresh` shows the lines and shades once
    // there is a range to show, and `showHover` shows a handle only while its marker is picked.
    for (auto* shade : { &startShade, &endShade })
    {
        shade->setFill (juce::Colours::black.withAlpha (0.5f));
        // These parts ignore clicks, so every mouse event reaches this component and `pickMarker`
        // decides what was hit.
        shade->setInterceptsMouseClicks (false, false);
        addChildComponent (*shade);
    }

    // The contrasting colour is the idle look. `showHover` switches a picked line to its full
    // colour.
    startMarker.setFill (startMarkerColour.contrasting (0.2f));
    endMarker.setFill (endMarkerColour.contrasting (0.2f));

    for (auto* marker : { &startMarker, &endMarker })
    {
        marker->setInterceptsMouseClicks (false, false);
        addChildComponent (*marker);
    }

    for (auto* handle : { startHandle.get(), endHandle.get() })
    {
        handle->setInterceptsMouseClicks (false, false);
        addChildComponent (*handle);
    }

    playCursor.setFill (juce::Colours::white);
    playCursor.setInterceptsMouseClicks (false, false);
    addChildComponent (playCursor);

    scrollBar.setAutoHide (true);
    scrollBar.addListener (this);
    addAndMakeVisible (scrollBar);

    // The thumbnail broadcasts when levels arrive or are cleared, and each such message only
    // triggers a repaint.
    thumbnail.addChangeListener (this);
}

AudioThumbnailComponent::~AudioThumbnailComponent()
{
    thumbnail.removeChangeListener (this);
    scrollBar.removeListener (this);
}

//==============================================================================
void AudioThumbnailComponent::setURL (const juce::URL& url)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // `release` gives up this side's ownership, so the thumbnail is left holding the source.
    if (auto source = makeInputSource (url))
        thumbnail.setSource (source.release());
    else
        thumbnail.setSource (nullptr);

    // A new file resets the view to the whole file, zoom to none and keyboard zoom to centre on
    // the start marker, and drops any half-finished wheel gesture.
    const auto length = getFileLength();
    scrollBar.setRangeLimits (0.0, length, juce::dontSendNotification);
    visibleRange = { 0.0, length };
    zoomPower = 0;
    lastMarkerMoved = 0;
    wheelAccumulated = 0.0f;
    refresh();
}

void AudioThumbnailComponent::setStartPosition (double seconds)
{
    startPosition = seconds;
    // Only moves the marker parts. No callback fires, so the owner can echo a dragged time back
    // here without a loop.
    layoutMarkers();
}

void AudioThumbnailComponent::setEndPosition (double seconds)
{
    endPosition = seconds;
    layoutMarkers();
}

void AudioThumbnailComponent::setBeat (double beats)
{
    grid->setBeats (beats);
}

void AudioThumbnailComponent::setCursorVisible (bool shouldBeVisible)
{
    if (shouldBeVisible)
    {
        startTimerHz (cursorRefreshHz);
        // Calling the callback at once places the cursor without waiting a full timer period of 25
        // ms.
        timerCallback();
    }
    else
    {
        stopTimer();
        playCursor.setVisible (false);
    }
}

void AudioThumbnailComponent::setTransportSource (std::weak_ptr<juce::AudioTransportSource> transport)
{
    transportSource = std::move (transport);
}

void AudioThumbnailComponent::clearTransportSource()
{
    transportSource.reset();
}

void AudioThumbnailComponent::setPositionChangedCallback (PositionChangedCallback startChanged, PositionChangedCallback endChanged)
{
    onStartChanged = std::move (startChanged);
    onEndChanged = std::move (endChanged);
}

//==============================================================================
bool AudioThumbnailComponent::canZoomIn() const
{
    const auto length = getFileLength();
    // Zooming in is allowed while the length at the current power is above the minimum. For
    // example, a 60 s file at power 3 shows 7.5 s, so another step needs `minimumVisibleLength`
    // below 7.5.
    return length > 0.0 && minimumVisibleLength < length / std::pow (2.0, zoomPower);
}

bool AudioThumbnailComponent::canZoomOut() const
{
    return getFileLength() > 0.0 && zoomPower > 0;
}

void AudioThumbnailComponent::zoomIn()
{
    // Keyboard zoom centres on the marker released last: 0 means the start marker, any other value
    // the end marker.
    zoomIn ((float) timeToX (lastMarkerMoved == 0 ? startPosition : endPosition));
}

void AudioThumbnailComponent::zoomOut()
{
    zoomOut ((float) timeToX (lastMarkerMoved == 0 ? startPosition : endPosition));
}

void AudioThumbnailComponent::zoomIn (float x)
{
    if (! canZoomIn())
        return;

    ++zoomPower;
    zoomAround (x, getFileLength() / std::pow (2.0, zoomPower));
}

void AudioThumbnailComponent::zoomOut (float x)
{
    if (! canZoomOut())
        return;

    --zoomPower;

    // Back at power 0 the whole file is shown exactly, not a centred range that would need
    // clamping.
    if (zoomPower == 0)
        setVisibleRange ({ 0.0, getFileLength() });
    else
        zoomAround (x, getFileLength() / std::pow (2.0, zoomPower));
}

void AudioThumbnailComponent::zoomAround (float x, double newLength)
{
    newLength = juce::jmax (newLength, minimumVisibleLength);
    // The time under `x` stays at `x`. For example, a view of 0..8 s that is 800 px wide with x at
    // 200 gives a fraction of 0.25 and the time 2 s; a new length of 4 s starts at 0 + 2 − 1 = 1,
    // and x 200 still maps to 2 s.
    const auto fraction = getWidth() > 0 ? (double) x / getWidth() : 0.5;
    const auto newStart = visibleRange.getStart() + visibleRange.getLength() * fraction - fraction * newLength;
    setVisibleRange ({ newStart, newStart + newLength });
}

void AudioThumbnailComponent::resetZoom()
{
    zoomPower = 0;
    setVisibleRange ({ 0.0, getFileLength() });
}

void AudioThumbnailComponent::setZoomFactor (double factor)
{
    const auto length = getFileLength();

    if (length <= 0.0)
        return;

    // A factor of 0 resets to the whole file and power 0.
    if (factor == 0.0)
    {
        resetZoom();
        return;
    }

    // A negative factor asks for the whole length. A positive factor shrinks the view by up to 60
    // %, so 0.25 on a 40 s file gives 30 s, and 0.9 is capped to 16 s. The new range is centred on
    // the current centre, then clamped.
    const auto newLength = juce::jmax (minimumVisibleLength, length * (factor < 0.0 ? 1.0 : 1.0 - juce::jmin (factor, 0.6)));
    const auto centre = visibleRange.getStart() + visibleRange.getLength() * 0.5;
    setVisibleRange ({ centre - newLength * 0.5, centre + newLength * 0.5 });
}

void AudioThumbnailComponent::setVisibleRange (juce::Range<double> range)
{
    // Zooming out near an edge would show time before the start or after the
    // end of the file: slide the range back inside, keeping its length.
    const auto length = getFileLength();

    // For example, with a 10 s file a range of −2..3 becomes 0..5, 8..13 becomes 5..10, and any
    // range of 10 s or more becomes 0..10.
    if (range.getLength() >= length)
        range = { 0.0, length };
    else
        range = range.movedToStartAt (juce::jlimit (0.0, length - range.getLength(), range.getStart()));

    visibleRange = range;
    refresh();
}

//==============================================================================
void AudioThumbnailComponent::clearThumbnailCache()
{
    thumbnailCache.clear();
}

void AudioThumbnailComponent::clearThumbnailCache (const juce::URL& url)
{
    // The source is built the same way as in `setURL`, so its hash matches the key under which the
    // cache stored the picture. For a local file, that key is for the file's current time.
    if (const auto source = makeInputSource (url))
        thumbnailCache.removeThumb (source->hashCode());
}

//==============================================================================
double AudioThumbnailComponent::getFileLength() const
{
    return thumbnail.getTotalLength();
}

int AudioThumbnailComponent::getWaveformHeight() const noexcept
{
    return juce::jmax (0, getHeight() - scrollBarHeight);
}

int AudioThumbnailComponent::timeToX (double time) const
{
    if (visibleRange.getLength() <= 0.0)
        return 0;

    // The −1 puts a time one pixel to the left. For example, a view of 0..10 s that is 500 px wide
    // puts 5 s at 249. An empty range puts every time at 0.
    return juce::roundToInt ((time - visibleRange.getStart()) / visibleRange.getLength() * getWidth() - 1.0);
}

double AudioThumbnailComponent::xToTime (float x) const
{
    const auto width = (float) getWidth();

    if (width <= 0.0f)
        return visibleRange.getStart();

    // X is clamped into the component, so dragging past an edge gives the view's start or end. For
    // example, a view of 2..12 s that is 500 px wide maps x 250 to 7 s and x −30 to 2 s.
    return visibleRange.getStart() + visibleRange.getLength() * (double) juce::jlimit (0.0f, width, x) / (double) width;
}

void AudioThumbnailComponent::refresh()
{
    // Setting the range without notification keeps `scrollBarMoved` from running again for a
    // change it did not make.
    scrollBar.setCurrentRange (visibleRange, juce::dontSendNotification);

    // The range is empty only when there is no file length, so the marker lines and shades stay
    // hidden without a file.
    const auto showMarkers = ! visibleRange.isEmpty();

    for (auto* part : std::initializer_list<juce::Component*>{ &startMarker, &startShade, &endShade, &endMarker })
        part->setVisible (showMarkers);

    layoutMarkers();
    repaint();
    // Notifies this component's own change listeners that the view changed.
    sendChangeMessage();
}

void AudioThumbnailComponent::layoutMarkers()
{
    const auto height = (float) getWaveformHeight();
    const auto startX = timeToX (startPosition);
    const auto endX = timeToX (endPosition);

    startMarker.setRectangle (juce::Rectangle<float> ((float) startX, 0.0f, (float) markerWidth, height));
    // The shades dim everything before the start marker and after the end marker. `jmax` keeps
    // their widths from going negative when a marker lies outside the view.
    startShade.setRectangle (juce::Rectangle<float> (0.0f, 0.0f, (float) juce::jmax (0, startX), height));
    endShade.setRectangle (juce::Rectangle<float> ((float) endX, 0.0f, (float) juce::jmax (0, getWidth() - endX), height));
    endMarker.setRectangle (juce::Rectangle<float> ((float) endX, 0.0f, (float) markerWidth, height));

    // Offsetting by `handleOffset` puts the arrow's centre over the marker line.
    startHandle->setTopLeftPosition (startX - handleOffset, 0);
    endHandle->setTopLeftPosition (endX - handleOffset, 0);

    // The grid gets marker positions only once the component has a size, because positions
    // computed at size zero would be meaningless.
    if (getWidth() > 0 && getHeight() > 0)
        grid->setMarkers (startX, endX);
}

//==============================================================================
void AudioThumbnailComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (getFileLength() > 0.0)
    {
        g.setColour (waveformColour);
        // The waveform is drawn in the area above the scroll bar, standing on its bottom edge, in
        // `waveformColour`.
        thumbnail.drawChannelMono (g, getLocalBounds().withTrimmedBottom (scrollBarHeight), visibleRange.getStart(), visibleRange.getEnd(), true, 1.0f);
    }
}

void AudioThumbnailComponent::resized()
{
    auto bounds = getLocalBounds();
    // The scroll bar takes at most its own height from the bottom, and less when the component is
    // shorter. The grid covers the rest.
    scrollBar.setBounds (bounds.removeFromBottom (juce::jmin (scrollBarHeight, bounds.getHeight())));
    grid->setBounds (bounds);
    layoutMarkers();
}

//==============================================================================
AudioThumbnailComponent::Marker AudioThumbnailComponent::pickMarker (juce::Point<float> position) const
{
    // Without a file the markers are hidden and cannot be taken.
    if (visibleRange.isEmpty())
        return Marker::none;

    // Distances are measured to the top of each line, so the vertical position counts as well.
    const auto startDistance = position.getDistanceFrom ({ (float) timeToX (startPosition), 0.0f });
    const auto endDistance = position.getDistanceFrom ({ (float) timeToX (endPosition), 0.0f });

    Marker nearer, other;

    // When both distances are equal, as with both markers at the same x, a point to the left picks
    // the start marker and a point on or to the right picks the end marker.
    if (startDistance == endDistance)
        nearer = position.x < (float) timeToX (startPosition) ? Marker::start : Marker::end;
    else
        nearer = startDistance < endDistance ? Marker::start : Marker::end;

    other = nearer == Marker::start ? Marker::end : Marker::start;

    const auto isInView = [this] (Marker marker)
    {
        const auto time = marker == Marker::start ? startPosition : endPosition;
        // A marker counts as takeable only if its time is inside the view, with 0.001 s of slack.
        // When the nearer marker is scrolled out of view, the other one is tried.
        return time >= visibleRange.getStart() - pickTolerance && time <= visibleRange.getEnd() + pickTolerance;
    };

    if (isInView (nearer))
        return nearer;

    return isInView (other) ? other : Marker::none;
}

void AudioThumbnailComponent::showHover (Marker marker)
{
    const auto show = [] (juce::DrawableRectangle& line, juce::Drawable& handle, juce::Colour colour, bool picked)
    {
        line.setFill (picked ? colour : colour.contrasting (0.2f));
        handle.setVisible (picked);

        if (picked)
        {
            line.toFront (false);
            handle.toFront (false);
        }
    };

    show (startMarker, *startHandle, startMarkerColour, marker == Marker::start);
    show (endMarker, *endHandle, endMarkerColour, marker == Marker::end);
    // The picked parts were brought to the front, so the scroll bar is raised again to keep
    // handles from covering it.
    scrollBar.toFront (false);
}

void AudioThumbnailComponent::mouseMove (const juce::MouseEvent& e)
{
    // Markers are picked only over the waveform, not over the scroll bar.
    const auto overWaveform = isEnabled() && e.position.y < (float) getWaveformHeight();
    showHover (overWaveform ? pickMarker (e.position) : Marker::none);
}

void AudioThumbnailComponent::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void AudioThumbnailComponent::mouseExit (const juce::MouseEvent&)
{
    showHover (Marker::none);
}

void AudioThumbnailComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto picked = pickMarker (e.position);
    draggingStart = picked == Marker::start;
    draggingEnd = picked == Marker::end;
    // Running the drag code at once lets a plain click move a marker or seek without any movement.
    mouseDrag (e);
}

void AudioThumbnailComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto time = xToTime (e.position.x);

    if (draggingStart)
    {
        // During a drag the new time is passed without notification. `mouseUp` sends the final
        // time with notification.
        if (onStartChanged != nullptr)
            onStartChanged (time, juce::dontSendNotification);
    }
    else if (draggingEnd)
    {
        if (onEndChanged != nullptr)
            onEndChanged (time, juce::dontSendNotification);
    }
    else if (const auto transport = transportSource.lock())
    {
        transport->setPosition (juce::jmax (0.0, time));
    }
}

void AudioThumbnailComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto time = xToTime (e.position.x);

    if (draggingStart)
    {
        // Remembers which marker keyboard zoom should centre on.
        lastMarkerMoved = 0;

        if (onStartChanged != nullptr)
            onStartChanged (time, juce::sendNotification);
    }
    else if (draggingEnd)
    {
        lastMarkerMoved = 1;

        if (onEndChanged != nullptr)
            onEndChanged (time, juce::sendNotification);
    }

    // A release away from the markers does not seek again; the seek already happened in
    // `mouseDrag`.
    draggingStart = draggingEnd = false;
}

void AudioThumbnailComponent::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const auto length = getFileLength();

    if (! isEnabled() || length <= 0.0)
        return;

    if (e.mods.isCommandDown())
    {
        // Wheel deltas add up until they pass `wheelThreshold` either way. Each crossing zooms one
        // power step and starts the count again, so small trackpad deltas do not zoom on every
        // event.
        wheelAccumulated += wheel.deltaY;

        if (wheelAccumulated > wheelThreshold)
        {
            wheelAccumulated = 0.0f;
            zoomIn (e.mouseDownPosition.x);
        }
        else if (wheelAccumulated < -wheelThreshold)
        {
            wheelAccumulated = 0.0f;
            zoomOut (e.mouseDownPosition.x);
        }

        return;
    }

    // The axis with the larger movement scrolls, so horizontal and vertical wheels both work.
    const auto movement = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? wheel.deltaX : wheel.deltaY;
    const auto visibleLength = visibleRange.getLength();
    // Each unit of delta moves a tenth of the visible length, and a positive delta moves earlier.
    // For example, a view of 20..30 s with a delta of 0.5 becomes 19.5..29.5 s. The start is
    // clamped so the view stays inside the file.
    const auto newStart = juce::jlimit (0.0, juce::jmax (0.0, length - visibleLength), visibleRange.getStart() - visibleLength * movement / 10.0);
    visibleRange = { newStart, newStart + visibleLength };
    refresh();
}

//==============================================================================
void AudioThumbnailComponent::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}

void AudioThumbnailComponent::scrollBarMoved (juce::ScrollBar*, double newRangeStart)
{
    const auto visibleLength = visibleRange.getLength();
    // The scroll bar only moves the view and keeps its length, so zoom is unchanged.
    visibleRange = { newRangeStart, newRangeStart + visibleLength };
    refresh();
}

void AudioThumbnailComponent::timerCallback()
{
    const auto transport = transportSource.lock();
    // The cursor shows only while the transport is playing and a file is in view. If the transport
    // is gone or stopped, the cursor is hidden.
    const auto showCursor = ! visibleRange.isEmpty() && transport != nullptr && transport->isPlaying();

    if (showCursor)
        playCursor.setRectangle (juce::Rectangle<float> ((float) timeToX (transport->getCurrentPosition()), 0.0f, (float) markerWidth, (float) getWaveformHeight()));

    playCursor.setVisible (showCursor);
}
} // namespace padkit::slot_detail

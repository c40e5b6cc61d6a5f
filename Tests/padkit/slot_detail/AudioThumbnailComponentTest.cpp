/*
 * Drives AudioThumbnailComponent on a 400 by 60 px view over generated 8 kHz sine WAV files. The
 * tests cover zoom steps and the zoom factor, the beat grid between the markers, marker drags,
 * clicks that seek a transport, the play cursor, the wheel, a missing file and a rendered picture.
 * The fixture's position callbacks record every move and apply it back to the view, as an owner
 * storing the markers would. Later steps therefore see the markers where the earlier steps left
 * them.
 */
#include "padkit/slot_detail/AudioThumbnailComponent.h"
#include "padkit/slot_detail/WaveformTestHelpers.h"
#include "padkit/ui/UiTestHelpers.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::slot_detail::AudioThumbnailComponent;
using namespace test::waveform;

// At 8000 Hz one sample is 0.125 ms, the tolerance of the seek check.
constexpr double rate = 8000.0;
// The grid is found by counting columns painted in this grey.
const juce::Colour gridGrey{ 0xff666666 };

struct Move
{
    double seconds;
    juce::NotificationType notification;

    // Positions match within 1e-9 s, so 199 / 400.0 equals whatever arithmetic the view used.
    bool operator== (const Move& other) const { return std::abs (seconds - other.seconds) < 1e-9 && notification == other.notification; }
};

struct WaveformViewFixture : ::testing::Test
{
    WaveformViewFixture()
    {
        formats.registerBasicFormats();
        view.setSize (400, 60); // 1 s over 400 px: a column is 2.5 ms
        // Each callback stores the move and then sets the marker, so a drag's later events start
        // from the moved position.
        view.setPositionChangedCallback ([this] (double t, juce::NotificationType n)
                                         { starts.push_back ({ t, n }); view.setStartPosition (t); },
                                         [this] (double t, juce::NotificationType n)
                                         { ends.push_back ({ t, n }); view.setEndPosition (t); });
    }

    // The thumbnail is awaited so that the range and the drawing cover the whole file.
    void show (const juce::File& file, double start, double end)
    {
        view.setURL (juce::URL (file));
        view.setStartPosition (start);
        view.setEndPosition (end);
        ASSERT_TRUE (test::pumpUntil ([this]
                                      { return view.getThumbnail().isFullyLoaded(); }));
    }

    juce::File tone (const juce::String& name, double seconds, float peak = 0.8f)
    {
        // Writes a stereo sine; a peak of 0 gives silence, so only markers and grid get drawn.
        return writeWav (dir / name, rate, (int) (seconds * rate), 2, [peak] (int, int i)
                         { return sine (rate, i, peak); });
    }

    juce::MouseEvent mouseAt (float x, float y, juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        // The view is both the event component and the originator, so x and y are view
        // coordinates.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, { x, y }, now, 1, false);
    }

    // Calls mouseWheelMove directly at height 20, so only x, deltas and modifiers vary.
    void wheel (float x, float dx, float dy, juce::ModifierKeys mods = {})
    {
        juce::MouseWheelDetails details{};
        details.deltaX = dx;
        details.deltaY = dy;
        view.mouseWheelMove (mouseAt (x, 20.0f, mods), details);
    }

    test::ScopedTempDir dir;
    juce::AudioFormatManager formats;
    juce::Slider zoomSlider;
    AudioThumbnailComponent view{ formats, zoomSlider };
    std::vector<Move> starts, ends;
};

TEST_F (WaveformViewFixture, ZoomsInPowersOfTwoDownToTheMinimumAndFollowsTheSlider)
{
    show (tone ("one.wav", 1.0), 0.25, 0.5);

    struct Step
    {
        const char* name;
        std::function<void()> action;
        double visibleLength;
        bool canZoomIn, canZoomOut;
    };

    // The steps run in order on one view. A second zoomIn would halve 0.5 s to 0.25 s but is held
    // at 0.4 s, and canZoomIn turns false there. Zooming out at x = 400 grows toward the left and
    // stays within 0..1 s.
    const Step steps[] = {
        { "whole file", [] {}, 1.0, true, false },
        { "power 1", [this]
          { view.zoomIn (200.0f); },
          0.5,
          true,
          true },
        { "power 2 stops at 0.4 s", [this]
          { view.zoomIn (200.0f); },
          0.4,
          false,
          true },
        { "a third step is refused", [this]
          { view.zoomIn (200.0f); },
          0.4,
          false,
          true },
        { "out near the right edge stays inside the file", [this]
          { view.zoomOut (400.0f); },
          0.5,
          true,
          true },
        { "out to the whole file", [this]
          { view.zoomOut (0.0f); },
          1.0,
          true,
          false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.action();
        EXPECT_NEAR (view.getVisibleRange().getLength(), step.visibleLength, 1e-9);
        EXPECT_GE (view.getVisibleRange().getStart(), 0.0);
        EXPECT_LE (view.getVisibleRange().getEnd(), 1.0 + 1e-9);
        EXPECT_EQ (view.canZoomIn(), step.canZoomIn);
        EXPECT_EQ (view.canZoomOut(), step.canZoomOut);
    }

    show (tone ("ten.wav", 10.0), 1.0, 2.0);

    // The lengths fit 10 × (1 − factor) held between 4 s and 10 s. For example, 0.5 gives 5 s and
    // 0.2 gives 8 s; 0.9 would give 1 s but is held at 4 s, and −1 is held at the whole file. Each
    // range is centred, starting at (10 − length) / 2.
    const std::pair<double, double> factors[] = { { 0.5, 5.0 }, { 0.9, 4.0 }, { -1.0, 10.0 }, { 0.2, 8.0 }, { 0.0, 10.0 } };

    for (const auto& [factor, length] : factors)
    {
        view.setZoomFactor (factor);
        EXPECT_NEAR (view.getVisibleRange().getLength(), length, 1e-9) << "factor " << factor;
        EXPECT_NEAR (view.getVisibleRange().getStart(), (10.0 - length) / 2, 1e-9) << "factor " << factor;
    }
}

TEST_F (WaveformViewFixture, DrawsDashedBeatLinesBetweenTheMarkersWhenTheyAreFarEnoughApart)
{
    show (tone ("silent.wav", 1.0, 0.0f), 0.25, 0.5); // markers at columns 99 and 199

    struct GridCase
    {
        const char* name;
        double beats, end;
        juce::Array<int> lines;
    };

    // A marker's column is position × 400 − 1. With 4 beats over 99..199, lines fall every 25 px
    // at 124, 149 and 174. At 20 beats they would be 5 px apart and none are drawn. With the end
    // at 0.75 (column 299), lines fall every 50 px.
    const GridCase cases[] = {
        { "4 beats 25 px apart", 4.0, 0.5, { 124, 149, 174 } },
        { "20 beats 5 px apart", 20.0, 0.5, {} },
        { "end marker moved, spacing follows", 4.0, 0.75, { 149, 199, 249 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        view.setEndPosition (c.end);
        view.setBeat (c.beats);
        EXPECT_EQ (paintedColumns (test::ui::render (view), gridGrey), c.lines);
    }
}

TEST_F (WaveformViewFixture, DraggingAMarkerReportsEachStepQuietlyAndTheLastWithNotification)
{
    show (tone ("one.wav", 1.0), 0.25, 0.5);

    // Press, drag and release each report the end marker at x / 400; only the release sends a
    // notification.
    view.mouseDown (mouseAt (199.0f, 5.0f)); // on the end marker
    view.mouseDrag (mouseAt (250.0f, 5.0f));
    view.mouseUp (mouseAt (260.0f, 5.0f));
    EXPECT_EQ (ends, (std::vector<Move>{ { 199 / 400.0, juce::dontSendNotification }, { 250 / 400.0, juce::dontSendNotification }, { 260 / 400.0, juce::sendNotification } }));
    EXPECT_EQ (view.getLastMarkerMoved(), 1);

    view.mouseDown (mouseAt (90.0f, 30.0f)); // nearer the start marker
    view.mouseDrag (mouseAt (60.0f, 30.0f));
    view.mouseDrag (mouseAt (-20.0f, 30.0f)); // beyond the edge: the file's start
    view.mouseUp (mouseAt (-20.0f, 30.0f));
    // The start is clamped to 0 once the pointer passes the left edge, while the end list keeps
    // its three earlier moves.
    EXPECT_EQ (starts, (std::vector<Move>{ { 90 / 400.0, juce::dontSendNotification }, { 60 / 400.0, juce::dontSendNotification }, { 0.0, juce::dontSendNotification }, { 0.0, juce::sendNotification } }));
    EXPECT_EQ (view.getLastMarkerMoved(), 0);
    EXPECT_EQ (ends.size(), 3u);
}

TEST_F (WaveformViewFixture, AClickSeeksTheTransportOnlyWhenNeitherMarkerIsInView)
{
    const auto file = tone ("one.wav", 1.0);
    // The markers sit at columns 39 and 79; a click at 300 is nearer the end, so press and release
    // give two end moves.
    show (file, 0.1, 0.2);

    juce::AudioFormatReaderSource readerSource (formats.createReaderFor (file), true);
    auto transport = std::make_shared<juce::AudioTransportSource>();
    transport->setSource (&readerSource);
    transport->prepareToPlay (512, rate);
    view.setTransportSource (transport);

    // Both markers in view: the click moves the nearer one, the transport stays.
    view.mouseDown (mouseAt (300.0f, 20.0f));
    view.mouseUp (mouseAt (300.0f, 20.0f));
    EXPECT_EQ (ends.size(), 2u);
    EXPECT_EQ (transport->getCurrentPosition(), 0.0);

    // Zoomed to 0.6..1.0 s, away from both markers: the click seeks.
    view.setEndPosition (0.2);
    view.zoomIn (400.0f);
    view.zoomIn (400.0f);
    ASSERT_NEAR (view.getVisibleRange().getStart(), 0.6, 1e-9);
    ASSERT_NEAR (view.getVisibleRange().getEnd(), 1.0, 1e-9);
    // Column 200 of a 0.4 s range starting at 0.6 s is 0.6 + 0.5 × 0.4 = 0.8 s.
    view.mouseDown (mouseAt (200.0f, 20.0f));
    view.mouseUp (mouseAt (200.0f, 20.0f));
    EXPECT_NEAR (transport->getCurrentPosition(), 0.8, 1.0 / rate);
    EXPECT_EQ (ends.size(), 2u);
    EXPECT_TRUE (starts.empty());

    // The view is detached first, and the transport's source on the stack is removed before the
    // source goes out of scope.
    view.clearTransportSource();
    transport->setSource (nullptr);
}

TEST_F (WaveformViewFixture, ThePlayCursorFollowsAPlayingTransport)
{
    const auto file = tone ("one.wav", 1.0);
    show (file, 0.1, 0.9);

    juce::AudioFormatReaderSource readerSource (formats.createReaderFor (file), true);
    auto transport = std::make_shared<juce::AudioTransportSource>();
    transport->setSource (&readerSource);
    transport->prepareToPlay (512, rate);
    // 0.5 s over 400 px is x = 200; the cursor is expected two pixels wide, at 199 and 200.
    transport->setPosition (0.5);
    view.setTransportSource (transport);

    const auto cursorColumns = [this]
    {
        const auto image = test::ui::render (view);
        juce::Array<int> columns;

        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, 20) == juce::Colours::white)
                columns.add (x);

        return columns;
    };

    // Asking for the cursor draws nothing while the transport is stopped.
    view.setCursorVisible (true);
    EXPECT_TRUE (cursorColumns().isEmpty()); // stopped

    transport->start();
    view.setCursorVisible (true);
    EXPECT_EQ (cursorColumns(), juce::Array<int> ({ 199, 200 }));

    view.setCursorVisible (false);
    EXPECT_TRUE (cursorColumns().isEmpty());

    // The 40 Hz timer notices a stop by itself. (Without an audio callback
    // stop() waits a second for one.)
    view.setCursorVisible (true);
    transport->stop();
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return cursorColumns().isEmpty(); },
                                  1000));

    view.clearTransportSource();
    transport->setSource (nullptr);
}

TEST_F (WaveformViewFixture, TheWheelScrollsWithinTheFileAndZoomsWithTheCommandKey)
{
    show (tone ("one.wav", 1.0), 0.25, 0.5);
    // After two zooms 0.4 s is visible. Each wheel move, of any size or direction, must pan
    // without changing the length and without leaving 0..1 s.
    view.zoomIn (200.0f);
    view.zoomIn (200.0f);

    const std::pair<float, float> moves[] = { { 0.0f, 5.0f }, { -0.3f, 0.1f }, { -5.0f, 0.0f }, { 0.0f, -0.2f }, { 0.2f, 0.0f }, { 0.0f, 9.0f } };

    for (const auto& [dx, dy] : moves)
    {
        wheel (100.0f, dx, dy);
        EXPECT_GE (view.getVisibleRange().getStart(), 0.0) << dx << "," << dy;
        EXPECT_LE (view.getVisibleRange().getEnd(), 1.0 + 1e-9) << dx << "," << dy;
        EXPECT_NEAR (view.getVisibleRange().getLength(), 0.4, 1e-9);
    }

    const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    // With the command key the wheel changes the zoom power. The expected powers after the three
    // moves are 2, 1, 2: the second downward move lowers it, and the upward move raises it again.
    wheel (100.0f, 0.0f, -0.1f, command);
    EXPECT_EQ (view.getZoomPower(), 2);
    wheel (100.0f, 0.0f, -0.1f, command);
    EXPECT_EQ (view.getZoomPower(), 1);
    wheel (100.0f, 0.0f, 0.2f, command);
    EXPECT_EQ (view.getZoomPower(), 2);
}

TEST_F (WaveformViewFixture, AMissingFileShowsAnEmptyStripThatIgnoresGestures)
{
    // Nothing loads for a missing file, so the visible range stays empty and neither zoom is
    // possible.
    view.setURL (juce::URL (dir / "gone.wav"));
    view.setStartPosition (0.0);
    view.setEndPosition (1.0);

    EXPECT_TRUE (view.getVisibleRange().isEmpty());
    EXPECT_FALSE (view.canZoomIn());
    EXPECT_FALSE (view.canZoomOut());

    wheel (100.0f, 0.0f, 1.0f);
    view.zoomIn (100.0f);
    view.mouseDown (mouseAt (100.0f, 20.0f));
    view.mouseUp (mouseAt (100.0f, 20.0f));

    const auto image = test::ui::render (view);
    // No column is painted and no position callback fired for the wheel, zoom or click.
    EXPECT_TRUE (paintedColumns (image).isEmpty());
    EXPECT_TRUE (starts.empty() && ends.empty());
}

TEST_F (WaveformViewFixture, PictureOfAWaveformWithMarkersGridAndHandle)
{
    // Four seconds of bursts that restart every 0.5 s and fade out; the left channel peaks at 0.9,
    // the right at 0.6.
    const auto file = writeWav (dir / "bursts.wav", rate, (int) (4 * rate), 2, [] (int ch, int i)
                                {
                                    const auto phase = std::fmod (i / rate, 0.5) / 0.5;
                                    return sine (rate, i * 7, (float) (1.0 - phase) * (ch == 0 ? 0.9f : 0.6f)); });
    view.setSize (720, 85);
    show (file, 0.5, 3.5);
    view.setBeat (12.0);
    view.mouseMove (mouseAt (88.0f, 4.0f)); // over the start marker: its colour and handle

    const auto image = test::ui::render (view);
    test::ui::savePng (image, test::ui::screenshotsDir ("slot_detail").getChildFile ("waveform-view.png"));

    const auto startX = 89; // round(0.5 / 4 * 720 - 1)
    EXPECT_EQ (image.getPixelAt (startX, 40), juce::Colour (0xffffd400));
    EXPECT_EQ (image.getPixelAt (startX - 5, 5), juce::Colour (0xffffd400)); // the handle's left triangle
    EXPECT_FALSE (paintedRows (image, 300).isEmpty());                       // between the markers
    EXPECT_TRUE (paintedRows (image, 40).isEmpty());                         // shaded
    // Twelve beats between the markers give 11 grid lines, just as 4 beats gave 3.
    EXPECT_EQ (paintedColumns (image, gridGrey).size(), 11);
}
} // namespace

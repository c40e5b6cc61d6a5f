/*
 * Checks padkit::LookAndFeel, installed as the default, by rendering into images and testing
 * pixels at positions worked out from its geometry. The tests cover the colour scheme and the
 * drawing of progress bars, scroll bars, drawable buttons, toggles and switches, alert boxes, file
 * browser rows, combo boxes, slider text boxes and the file browser's name label. Where padkit
 * defers to LookAndFeel_V4, its output is compared with the base class directly. AlertBoxTest runs
 * one body over a table of icon cases. FileRowFixture adds the list objects that row drawing
 * takes.
 */
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/ui/MessageBoxIconTypeComponent.h"
#include "padkit/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using namespace test::ui;

struct LookAndFeelFixture : ::testing::Test
{
    padkit::LookAndFeel lf;
    ScopedDefaultLookAndFeel installed{ lf };
};

// Compares with an opaque grey within isNear's default tolerance.
bool isOpaqueGrey (juce::Colour c, juce::uint8 level)
{
    return isNear (c, juce::Colour (level, level, level));
}

TEST_F (LookAndFeelFixture, ColoursOfTheSchemeAndTheDefaultsBeneath)
{
    EXPECT_EQ (lf.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff424242));
    EXPECT_EQ (lf.findColour (juce::Slider::textBoxHighlightColourId), juce::Colour (0x7fff5b1a));
    EXPECT_EQ (lf.findColour (juce::ComboBox::outlineColourId).getAlpha(), 0);
    EXPECT_EQ (lf.findColour (juce::ProgressBar::foregroundColourId), juce::Colours::white);
    // Ids that are not ours keep the dark scheme of the base class.
    juce::LookAndFeel_V4 base;
    // Ids the scheme does not set must resolve as in a fresh LookAndFeel_V4.
    EXPECT_EQ (lf.findColour (juce::Label::textColourId), base.findColour (juce::Label::textColourId));
}

// The percentage reads over both parts of the bar: dark on the white fill,
// white on the dark track (the framework's one mid grey was pale on white).
TEST_F (LookAndFeelFixture, ProgressTextContrastsWithThePartOfTheBarUnderIt)
{
    double progress = 1.0;
    juce::ProgressBar bar (progress);
    bar.setSize (300, 20);

    const auto draw = [&] (double value)
    {
        return render (300, 20, [&] (juce::Graphics& g)
                       { lf.drawProgressBar (g, bar, 300, 20, value, juce::String (juce::roundToInt (value * 100)) + "%"); });
    };
    const auto isDark = [] (juce::Colour c)
    { return c.getAlpha() > 200 && c.getPerceivedBrightness() < 0.5f; };
    const auto isLight = [] (juce::Colour c)
    { return c.getAlpha() > 200 && c.getPerceivedBrightness() > 0.7f; };

    const auto full = draw (1.0);
    // A 60 x 14 box in the middle of the 300 x 20 bar, where the percentage text is drawn.
    const juce::Rectangle<int> textArea (120, 3, 60, 14);
    EXPECT_GT (countPixels (full, textArea, isDark), 15) << "100% is drawn dark on the white fill";

    const auto empty = draw (0.0);
    EXPECT_GT (countPixels (empty, textArea, isLight), 8) << "0% is drawn light on the dark track";

    savePng (full, screenshotsDir ("look-and-feel").getChildFile ("progress-100.png"));
    savePng (draw (0.5), screenshotsDir ("look-and-feel").getChildFile ("progress-50.png"));
}

// At 4 px wide, padkit must hand over to the base class, so both renders are pixel-identical.
TEST_F (LookAndFeelFixture, NarrowScrollBarIsDrawnByTheBaseClass)
{
    juce::ScrollBar bar (true);
    bar.setBounds (0, 0, 4, 100);

    const auto ours = render (4, 100, [&] (juce::Graphics& g)
                              { lf.drawScrollbar (g, bar, 0, 0, 4, 100, true, 20, 40, true, false); });
    const auto base = render (4, 100, [&] (juce::Graphics& g)
                              { lf.juce::LookAndFeel_V4::drawScrollbar (g, bar, 0, 0, 4, 100, true, 20, 40, true, false); });
    EXPECT_TRUE (sameImages (ours, base));
}

TEST_F (LookAndFeelFixture, ScrollBarThumbIsFivePixelsCentredWithoutTrack)
{
    juce::ScrollBar bar (true);
    bar.setBounds (0, 0, 11, 100);

    const auto image = render (11, 100, [&] (juce::Graphics& g)
                               { lf.drawScrollbar (g, bar, 0, 0, 11, 100, true, 20, 40, false, false); });
    // Thumb from x 3 to 8 and y 20 to 60, #555555; nothing else.
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (5, 40), 0x55));
    // x 3 and x 7 are the thumb's edge columns; x 2 and x 8 must stay empty. The thumb starts at
    // 20 and is 40 long, so y 10 and y 70 are outside it.
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (3, 40), 0x55));
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (7, 40), 0x55));
    EXPECT_EQ (image.getPixelAt (2, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (8, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (5, 70).getAlpha(), 0);

    const auto hovered = render (11, 100, [&] (juce::Graphics& g)
                                 { lf.drawScrollbar (g, bar, 0, 0, 11, 100, true, 20, 40, true, false); });
    // Hovering lightens the thumb.
    EXPECT_GT (hovered.getPixelAt (5, 40).getBrightness(), image.getPixelAt (5, 40).getBrightness());
}

TEST_F (LookAndFeelFixture, DrawableButtonCornerRadiusTurnsAt37Pixels)
{
    // A corner pixel lies inside a radius-2 corner and outside a radius-4 one.
    for (const auto& [width, expectFilledCorner] : { std::pair{ 36, true }, std::pair{ 37, false } })
    {
        juce::DrawableButton button ("b", juce::DrawableButton::ImageFitted);
        button.setButtonText ({});
        button.setBounds (0, 0, width, 24);
        const auto image = render (button);
        SCOPED_TRACE (width);
        // The centre pixel checks the #323232 fill at both widths.
        EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (width / 2, 12), 0x32));
        if (expectFilledCorner)
            EXPECT_GT (image.getPixelAt (1, 1).getAlpha(), 200);
        else
            EXPECT_LT (image.getPixelAt (1, 1).getAlpha(), 100);
    }
}

TEST_F (LookAndFeelFixture, TransparentDrawableButtonShowsNoBackground)
{
    juce::DrawableButton button ("b", juce::DrawableButton::ImageFitted);
    button.setButtonText ({});
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setBounds (0, 0, 40, 24);
    // Any pixel with alpha above 0 means a background was drawn.
    EXPECT_EQ (countPixels (render (button), { 0, 0, 40, 24 }, [] (juce::Colour c)
                            { return c.getAlpha() > 0; }),
               0);
}

TEST_F (LookAndFeelFixture, DisabledToggleDrawsSwitchAndTextAtHalfOpacity)
{
    juce::ToggleButton toggle ("Tooltips");
    toggle.setBounds (0, 0, 120, 20);
    const auto enabled = render (toggle);
    toggle.setEnabled (false);
    const auto disabled = render (toggle);

    // Switch: 15 px high, 30 px wide at the left; its track at (2, 10).
    EXPECT_EQ (enabled.getPixelAt (2, 10).getAlpha(), 255);
    // About 128 of 255 is half opacity for the switch track.
    EXPECT_NEAR (disabled.getPixelAt (2, 10).getAlpha(), 128, 2);

    // Takes the highest alpha to the right of the 30 px switch, from x 36, where only the text is
    // drawn.
    const auto textAlpha = [] (const juce::Image& image)
    {
        int maxAlpha = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 36; x < 120; ++x)
                maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
        return maxAlpha;
    };
    EXPECT_GT (textAlpha (enabled), 240);
    // A disabled label drops from above 240 to about 128, i.e. half opacity.
    EXPECT_NEAR (textAlpha (disabled), 128, 3);
}

TEST_F (LookAndFeelFixture, SwitchImagesFollowStateAndPress)
{
    // Draws the switch at 33 x 17 and samples the knob's centre: x 8 when off, x 24 when on.
    // Pressed is darker than hovered, which is darker than at rest.
    const auto knobAt = [&] (bool ticked, bool highlighted, bool down)
    {
        const auto image = render (34, 17, [&] (juce::Graphics& g)
                                   { juce::Component c;
                                     lf.drawTickBox (g, c, 0, 0, 33, 17, ticked, true, highlighted, down); });
        return image.getPixelAt (ticked ? 24 : 8, 8);
    };
    EXPECT_EQ (knobAt (false, false, false), juce::Colour (0xffcccccc));
    EXPECT_EQ (knobAt (false, true, false), juce::Colour (0xffc2c2c2));
    EXPECT_EQ (knobAt (false, true, true), juce::Colour (0xffaaaaaa));
    EXPECT_EQ (knobAt (true, false, false), juce::Colours::white);
    EXPECT_EQ (knobAt (true, true, false), juce::Colour (0xfff3f3f3));
    EXPECT_EQ (knobAt (true, false, true), juce::Colour (0xffd5d5d5));
}

//==============================================================================
struct AlertCase
{
    const char* name;
    juce::MessageBoxIconType windowIcon;
    padkit::ui::MessageBoxIconTypeComponent::IconType marker; // NoIcon: no marker added
    bool iconDrawn;
    // 0 when only a marker or no icon is given, 80 when the window carries an icon type itself.
    int textOffset;
};

class AlertBoxTest : public LookAndFeelFixture,
                     public ::testing::WithParamInterface<AlertCase>
{
};

TEST_P (AlertBoxTest, IconAndTextOffset)
{
    const auto& param = GetParam();
    juce::AlertWindow alert ("Title", "Message text", param.windowIcon);
    padkit::ui::MessageBoxIconTypeComponent marker;
    if (param.marker != padkit::ui::MessageBoxIconTypeComponent::NoIcon)
    {
        marker.setIconType (param.marker);
        alert.addCustomComponent (&marker);
    }
    alert.setSize (400, 160);

    // A 300 px wide layout built here is passed straight to drawAlertBox, so only the look and
    // feel decides where it goes.
    juce::TextLayout layout;
    juce::AttributedString text;
    text.append ("Message text in the alert box", juce::Font (16.0f), juce::Colours::white);
    layout.createLayout (text, 300.0f);

    const auto image = render (400, 160, [&] (juce::Graphics& g)
                               { lf.drawAlertBox (g, alert, { 0, 0, 400, 160 }, layout); });

    savePng (image, screenshotsDir ("look-and-feel").getChildFile (juce::String ("alert-") + param.name + ".png"));

    // Outline and background.
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (200, 0), 0xaa));
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (200, 100), 0x42));

    // The icon's 30 px square at (10, 10), above the text that starts at y = 30.
    const auto iconInk = countPixels (image, { 10, 10, 30, 20 }, [] (juce::Colour c)
                                      { return ! isNear (c, juce::Colour (0xff424242), 4); });
    if (param.iconDrawn)
        EXPECT_GT (iconInk, 100);
    else
        EXPECT_EQ (iconInk, 0);

    // Finds the first bright column in the band y 42 to 62. For offset 80, the text must start
    // between x 81 and x 91.
    const auto textLeft = leftmostPixel (image, { 3, 42, 390, 20 }, [] (juce::Colour c)
                                         { return c.getBrightness() > 0.6f; });
    ASSERT_GE (textLeft, 0);
    EXPECT_GE (textLeft, param.textOffset + 1);
    EXPECT_LT (textLeft, param.textOffset + 12);
}

using Marker = padkit::ui::MessageBoxIconTypeComponent;
// Marker cases draw an icon but leave the text at 0; window-icon cases move it to 80. The name
// generator swaps '-' for '_' because test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Icons, AlertBoxTest, ::testing::Values (AlertCase{ "none", juce::MessageBoxIconType::NoIcon, Marker::NoIcon, false, 0 }, AlertCase{ "hint-marker", juce::MessageBoxIconType::NoIcon, Marker::HintIcon, true, 0 }, AlertCase{ "question-marker", juce::MessageBoxIconType::NoIcon, Marker::QuestionIcon, true, 0 }, AlertCase{ "warning-marker", juce::MessageBoxIconType::NoIcon, Marker::WarningIcon, true, 0 }, AlertCase{ "info-marker", juce::MessageBoxIconType::NoIcon, Marker::InfoIcon, true, 0 }, AlertCase{ "question", juce::MessageBoxIconType::QuestionIcon, Marker::NoIcon, true, 80 }, AlertCase{ "warning", juce::MessageBoxIconType::WarningIcon, Marker::NoIcon, true, 80 }, AlertCase{ "info", juce::MessageBoxIconType::InfoIcon, Marker::NoIcon, true, 80 }), [] (const auto& p)
                          { return juce::String (p.param.name).replaceCharacter ('-', '_').toStdString(); });

//==============================================================================
struct FileRowFixture : LookAndFeelFixture
{
    // Built in order: the thread serves the contents list, and the list component wraps it.
    // drawFileBrowserRow needs that component.
    juce::TimeSliceThread thread{ "file rows" };
    juce::DirectoryContentsList contents{ nullptr, thread };
    juce::FileListComponent list{ contents };

    // One unselected row 20 px high with fixed size and date strings, so only width, directory
    // flag, name and file change the picture.
    juce::Image row (int width, bool isDirectory, const juce::String& name = "kick.wav", const juce::File& file = juce::File ("/tmp/kick.wav"))
    {
        return render (width, 20, [&] (juce::Graphics& g)
                       { lf.drawFileBrowserRow (g, width, 20, file, name, nullptr, "1.2 MB", "1 Jan 2026 10:00", isDirectory, false, 0, list); });
    }

    // Counts pixels above alpha 100 from fromX to the right edge, where the size and date columns
    // are drawn.
    static int greyColumnInk (const juce::Image& image, int fromX)
    {
        return countPixels (image, { fromX, 0, image.getWidth() - fromX, 20 }, [] (juce::Colour c)
                            { return c.getAlpha() > 100; });
    }
};

TEST_F (FileRowFixture, SizeAndDateColumnsAppearAbove450Pixels)
{
    // At 451 px a file row shows the columns; at 450 it does not; a directory row never does.
    EXPECT_GT (greyColumnInk (row (451, false), 316), 20);
    EXPECT_EQ (greyColumnInk (row (450, false), 316), 0);
    EXPECT_EQ (greyColumnInk (row (451, true), 316), 0);

    savePng (row (451, false), screenshotsDir ("look-and-feel").getChildFile ("file-row-451.png"));
    savePng (row (450, false), screenshotsDir ("look-and-feel").getChildFile ("file-row-450.png"));
}

TEST_F (FileRowFixture, VolumeRootShowsItsLabel)
{
    const juce::File root ("/media/user/SAMPLES");
    // The provider gives a label only for root and an empty string for every other file.
    lf.setVolumeLabelProvider ([root] (const juce::File& f)
                               { return f == root ? juce::String ("ZENTO DRIVE") : juce::String(); });

    // For the root, an empty name shows the label alone and "sdb1" shows label then name in
    // brackets. Other folders are drawn unchanged.
    EXPECT_TRUE (sameImages (row (300, true, {}, root), row (300, true, "ZENTO DRIVE")));
    EXPECT_TRUE (sameImages (row (300, true, "sdb1", root), row (300, true, "ZENTO DRIVE (sdb1)")));
    EXPECT_TRUE (sameImages (row (300, true, "Music", juce::File ("/home/user/Music")), row (300, true, "Music")));
}

TEST_F (FileRowFixture, SelectionIsDarkOrangeWithoutFocus)
{
    const auto image = render (300, 20, [&] (juce::Graphics& g)
                               { lf.drawFileBrowserRow (g, 300, 20, juce::File ("/tmp/a.wav"), "a.wav", nullptr, {}, {}, false, true, 0, list); });
    // Samples the far right of the row, where only the selection fill is.
    const auto fill = image.getPixelAt (299, 1);
    EXPECT_NEAR (fill.getHue(), juce::Colour (0xffff5b1a).getHue(), 0.01f);
    // Same hue as the accent 0xffff5b1a, but a darker brightness of 0.47, since the list has no
    // focus.
    EXPECT_NEAR (fill.getBrightness(), 0.47f, 0.01f);
}

//==============================================================================
TEST_F (LookAndFeelFixture, ComboBoxArrowButtonGeometry)
{
    juce::ComboBox box;
    box.setBounds (0, 0, 100, 20);
    const auto image = render (box);
    // s = 14, top = 3, left = 83: the #323232 square; black box around it.
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (85, 4), 0x32));
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (95, 15), 0x32));
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (80, 10), 0x00));
    EXPECT_TRUE (isOpaqueGrey (image.getPixelAt (98, 10), 0x00));

    juce::Label label;
    lf.positionComboBoxText (box, label);
    // The text area is inset 1 px and is 100 - 14 - 3 = 83 px wide, so it stops before the arrow
    // square.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 100 - 14 - 3, 18));
}

TEST_F (LookAndFeelFixture, SliderTextBoxIgnoresWheelAndKeepsItsBackground)
{
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
    slider.setRange (0.0, 10.0);
    slider.setValue (5.0);
    // The caller owns the returned label, so the unique_ptr deletes it.
    std::unique_ptr<juce::Label> box (lf.createSliderTextBox (slider));

    ASSERT_NE (dynamic_cast<padkit::LookAndFeel::SliderLabelComp*> (box.get()), nullptr);
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId), juce::Colour (0x7fff5b1a));
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);

    // The text box is hidden from accessibility.
    const auto handler = static_cast<padkit::LookAndFeel::SliderLabelComp&> (*box).createAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::ignored);

    // The slider's own text box: wheeling over it leaves the value alone.
    slider.setBounds (0, 0, 200, 24);
    juce::Label* textBox = nullptr;
    // The slider builds its own text box once it is laid out; this picks that child out.
    for (auto* child : slider.getChildren())
        if (auto* l = dynamic_cast<padkit::LookAndFeel::SliderLabelComp*> (child))
            textBox = l;
    ASSERT_NE (textBox, nullptr);

    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 1.0f;
    const auto now = juce::Time::getCurrentTime();
    // A wheel event aimed at the text box, with both event and origin component set to it.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, textBox, textBox, now, {}, now, 1, false);
    textBox->mouseWheelMove (event, wheel);
    // The value is unchanged, so the box kept the wheel from reaching the slider.
    EXPECT_DOUBLE_EQ (slider.getValue(), 5.0);
}
} // namespace

// A translated "file:" (ファイル:) was cut to "ファ…": the framework leaves the
// name field's label only the margin left of the field.
TEST_F (LookAndFeelFixture, FileBrowserNameLabelShowsItsWholeTranslation)
{
    // Mappings are installed only while the browser is built, so it takes the translated label,
    // then cleared so later tests see none.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (juce::String::fromUTF8 ("\"file:\" = \"\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab:\"\n"), false));
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles, juce::File::getSpecialLocation (juce::File::tempDirectory), nullptr, nullptr);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
    browser.setSize (600, 400);

    const juce::Label* label = nullptr;
    // The label attached to another component is the one for the name field.
    for (auto* child : browser.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child); l != nullptr && l->getAttachedComponent() != nullptr)
            label = l;

    ASSERT_NE (label, nullptr);
    ASSERT_EQ (label->getText(), juce::String::fromUTF8 ("\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab:"));
    // Width the label needs: its text at its own font plus the left and right border.
    const auto needed = label->getFont().getStringWidthFloat (label->getText()) + (float) label->getBorderSize().getLeftAndRight();
    // Adds 0.5 px because the label's width is whole pixels and the needed width is fractional.
    EXPECT_GE ((float) label->getWidth() + 0.5f, needed);
    EXPECT_GE (label->getX(), 0);
    // The label must end exactly where the field begins.
    EXPECT_EQ (label->getRight(), label->getAttachedComponent()->getX());
}

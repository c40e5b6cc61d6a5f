/*
 * Renders a panel of common widgets under padkit's look and feel for each interface language,
 * checks two facts in the 1x picture, and saves the panel at 1x and 2x. Gallery fixes each
 * widget's text, state and bounds, so pictures from different runs can be compared by eye. Before
 * each panel is built, the test sets the language that the typeface callback returns and calls
 * apply(). The panel's label then carries that language's text.
 */
#include "padkit/bank/BankSvgImages.h"
#include "padkit/ui/InterfaceTypeface.h"
#include "padkit/ui/MarqueeLabel.h"
#include "padkit/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using namespace test::ui;

// The common widgets in the application's style, for the eye: one panel per
// interface language, saved at 1x and 2x.
class Gallery : public juce::Component
{
public:
    explicit Gallery (const juce::String& text)
    {
        // Every member widget is added here before any is configured; resized() places them once
        // setSize gives the panel its size.
        for (auto* c : std::initializer_list<juce::Component*>{ &button, &onButton, &toggleOff, &toggleOn, &toggleDisabled, &exportButton, &combo, &slider, &label, &marquee, &scrollBar })
            addAndMakeVisible (c);

        button.setButtonText ("Cancel");
        onButton.setButtonText ("OK");
        onButton.setToggleState (true, juce::dontSendNotification);
        // Starts on, and a click would toggle it.
        onButton.setClickingTogglesState (true);
        toggleOff.setButtonText ("Show tooltips");
        toggleOn.setButtonText ("Check for updates");
        toggleOn.setToggleState (true, juce::dontSendNotification);
        toggleDisabled.setButtonText ("Disabled");
        toggleDisabled.setEnabled (false);

        // The export icon is parsed from SVG text into exportImage, which the button draws.
        exportImage = juce::Drawable::createFromSVG (*juce::parseXML (juce::String (padkit::bank::SvgImages::exportButton)));
        exportButton.setImages (exportImage.get());
        exportButton.setButtonText ({});
        exportButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xffff5b1a));

        // Item IDs start at 1, and the first is shown selected.
        combo.addItemList ({ "English", juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), juce::CharPointer_UTF8 ("\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87") }, 1);
        combo.setSelectedId (1, juce::dontSendNotification);

        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 20);
        // From -18 to 9 in steps of 0.1, showing -3.5.
        slider.setRange (-18.0, 9.0, 0.1);
        slider.setValue (-3.5);

        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (16.0f));
        marquee.setText ("A sample name far too long for its cell", juce::dontSendNotification);
        marquee.setColour (juce::Label::backgroundColourId, juce::Colours::black);

        scrollBar.setRangeLimits (0.0, 100.0);
        scrollBar.setCurrentRange (20.0, 30.0);

        setSize (420, 250);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    }

    void resized() override
    {
        button.setBounds (10, 10, 80, 24);
        onButton.setBounds (100, 10, 80, 24);
        exportButton.setBounds (190, 10, 97, 24);
        toggleOff.setBounds (10, 44, 180, 20);
        toggleOn.setBounds (10, 68, 180, 20);
        toggleDisabled.setBounds (10, 92, 180, 20);
        combo.setBounds (200, 44, 150, 22);
        slider.setBounds (200, 76, 200, 24);
        label.setBounds (10, 120, 380, 30);
        marquee.setBounds (10, 160, 150, 22);
        scrollBar.setBounds (400, 10, 10, 230);
    }

    juce::TextButton button, onButton;
    juce::ToggleButton toggleOff, toggleOn, toggleDisabled;
    // Declared before exportButton, so it is destroyed after the button that draws it.
    std::unique_ptr<juce::Drawable> exportImage;
    juce::DrawableButton exportButton{ "export", juce::DrawableButton::ImageFitted };
    juce::ComboBox combo;
    juce::Slider slider;
    juce::Label label;
    padkit::ui::MarqueeLabel marquee;
    // true makes the bar vertical.
    juce::ScrollBar scrollBar{ true };
};

TEST (Gallery, WidgetsInEveryScriptAtOneAndTwoTimes)
{
    padkit::LookAndFeel lf;
    ScopedDefaultLookAndFeel installed (lf);
    juce::String language;
    // The callback reads language by reference, so changing it below changes what apply() sees.
    padkit::ui::InterfaceTypeface typeface (lf, [&]
                                            { return language; });

    const std::pair<const char*, const char*> panels[] = {
        { "en", "Drag samples onto the pads." },
        { "ja", "\xe3\x82\xb5\xe3\x83\xb3\xe3\x83\x97\xe3\x83\xab\xe3\x82\x92\xe3\x83\x91\xe3\x83\x83\xe3\x83\x89\xe3\x81\xb8\xe3\x83\x89\xe3\x83\xa9\xe3\x83\x83\xe3\x82\xb0" },
        { "zh-CN", "\xe5\xb0\x86\xe9\x87\x87\xe6\xa0\xb7\xe6\x8b\x96\xe5\x88\xb0\xe6\x89\x93\xe5\x87\xbb\xe5\x9e\xab\xe4\xb8\x8a" },
    };

    const auto dir = screenshotsDir ("gallery");
    for (const auto& [lang, text] : panels)
    {
        language = lang;
        typeface.apply();
        Gallery gallery{ juce::String (juce::CharPointer_UTF8 (text)) };

        // The switched-on toggle spans (10, 68) to (190, 88), so pixel (15, 78) sits at its left
        // edge, mid-height. More than 50 bright pixels inside the label mean its text was drawn.
        const auto image = render (gallery, 1.0f);
        // The switched-on toggle is orange, the label has ink.
        EXPECT_TRUE (isNear (image.getPixelAt (15, 78), juce::Colour (0xffff5b1a), 8)) << lang;
        EXPECT_GT (countPixels (image, gallery.label.getBounds(), [] (juce::Colour c)
                                { return c.getBrightness() > 0.6f; }),
                   50)
            << lang;

        savePng (image, dir.getChildFile (juce::String ("gallery-") + lang + "@1x.png"));
        // The 2x picture is rendered anew from the same panel.
        savePng (render (gallery, 2.0f), dir.getChildFile (juce::String ("gallery-") + lang + "@2x.png"));
    }
}
} // namespace

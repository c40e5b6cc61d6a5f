#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace padkit
{
/** The application's one dark style with the orange accent. The main window
    installs it as the framework's default look and feel before any editor
    component exists and removes it after the last one has gone.

    Toggle buttons are drawn as switches, alert windows carry the icon chosen
    by a padkit::ui::MessageBoxIconTypeComponent among their custom components,
    and file rows show the volume label for the root of a volume.
*/
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The text box of sliders: wheeling over it never edits it, and it is
        left out of the accessibility tree (the slider speaks for it). */
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp() = default;

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp)
    };

    /** Gives the label of the volume mounted at a folder, or an empty string
        when the folder is not the root of a known volume. */
    using VolumeLabelProvider = std::function<juce::String (const juce::File& root)>;

    LookAndFeel();
    ~LookAndFeel() override;

    /** A drawable from one of the SvgImages texts, optionally with every
        occurrence of one colour text replaced (the hover and pressed shades of
        an image). */
    static std::unique_ptr<juce::Drawable> makeDrawable (const juce::String& svgText);
    static std::unique_ptr<juce::Drawable> makeDrawable (const char* utf8SvgText);
    static std::unique_ptr<juce::Drawable> makeRecoloured (const char* svgText, const char* from, const char* to);

    /** Focus and enablement shade a button's fill the same way for every
        button kind, the application's own painted buttons included. */
    static juce::Colour shadeButtonColour (juce::Colour colour, const juce::Button& button, bool highlighted, bool down);

    /** The system offers no volume labels on this platform; the owner of the
        volume list supplies them. */
    void setVolumeLabelProvider (VolumeLabelProvider provider);

    /** Faces for the default sans-serif font, plain and bold, for faces the
        framework cannot find by name. Null: the framework's lookup by name. */
    void setSansSerifTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*, juce::FilePreviewComponent*, juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox, juce::Button* goUpButton) override;

    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress, const juce::String& textToShow) override;

    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file, const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected, int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    juce::Label* createSliderTextBox (juce::Slider&) override;

private:
    enum SwitchImage
    {
        offNormal,
        offHighlighted,
        offPressed,
        onNormal,
        onHighlighted,
        onPressed,
        numSwitchImages
    };

    std::unique_ptr<juce::Drawable> switchImages[numSwitchImages];
    std::unique_ptr<juce::Drawable> hintIcon, questionIcon, warningIcon, infoIcon;
    VolumeLabelProvider volumeLabelProvider;
    juce::Typeface::Ptr sansSerifRegular, sansSerifBold;

    const juce::Drawable* findAlertIcon (juce::AlertWindow&, int& textOffset) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace padkit

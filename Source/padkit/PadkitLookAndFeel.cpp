/*
 * Gives the editor its own look on top of the framework's V4 look-and-feel. The constructor fills
 * the colour scheme and parses every SVG image once: six switch images and four alert icons. The
 * drawing overrides then only read them. getTypefaceForFont swaps in the typefaces handed to
 * setSansSerifTypefaces for the default sans-serif font. findAlertIcon chooses the icon that
 * drawAlertBox draws, and the choice also decides whether ui::AlertLayout lays out the text.
 * drawFileBrowserRow puts a volume label in front of a file name when a provider has been set.
 */
#include "padkit/PadkitLookAndFeel.h"

#include "padkit/PadkitSvgImages.h"
#include "padkit/ui/AlertLayout.h"
#include "padkit/ui/MessageBoxIconTypeComponent.h"

namespace padkit
{
namespace
{
    // A file list is in focus when it, or the tree that shows it, has the keyboard.
    bool isFileListFocused (juce::DirectoryContentsDisplayComponent& dcc)
    {
        // DirectoryContentsDisplayComponent is not itself a Component, so a cross-cast finds the
        // component behind the list; a list that is not a component cannot hold focus.
        auto* component = dynamic_cast<juce::Component*> (&dcc);
        if (component == nullptr)
            return false;

        // A list that is a TreeView is used directly, otherwise the nearest TreeView above it; for
        // a tree, focus is tested on its viewport and that viewport's children, and a tree with no
        // viewport counts as unfocused.
        auto* tree = dynamic_cast<juce::TreeView*> (component);
        if (tree == nullptr)
            tree = component->findParentComponentOfClass<juce::TreeView>();

        if (tree != nullptr)
            return tree->getViewport() != nullptr && tree->getViewport()->hasKeyboardFocus (true);

        // With no tree involved, focus on the list itself or any of its children counts.
        return component->hasKeyboardFocus (true);
    }
} // namespace

// Returns nullptr when the text does not parse as XML, asserting in debug builds, so each caller
// must cope with a null drawable.
std::unique_ptr<juce::Drawable> LookAndFeel::makeDrawable (const juce::String& svgText)
{
    const auto xml = juce::parseXML (svgText);
    jassert (xml != nullptr);
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}

std::unique_ptr<juce::Drawable> LookAndFeel::makeDrawable (const char* utf8SvgText)
{
    return makeDrawable (juce::String::fromUTF8 (utf8SvgText));
}

// A plain text replace of every occurrence of from, done before parsing, so one SVG source yields
// variants that differ in one colour string; if from does not occur, the variant matches the
// original.
std::unique_ptr<juce::Drawable> LookAndFeel::makeRecoloured (const char* svgText, const char* from, const char* to)
{
    return makeDrawable (juce::String::fromUTF8 (svgText).replace (from, to));
}

// Saturation is raised (×1.3) while the button or a child has focus and lowered (×0.9) otherwise,
// and a disabled button gets half alpha; pressed wins over highlighted, and contrasting moves the
// colour 0.2 or 0.05 away from its brightness.
juce::Colour LookAndFeel::shadeButtonColour (juce::Colour colour, const juce::Button& button, bool highlighted, bool down)
{
    colour = colour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                 .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (down)
        return colour.contrasting (0.2f);

    if (highlighted)
        return colour.contrasting (0.05f);

    return colour;
}

//==============================================================================
std::unique_ptr<juce::AccessibilityHandler> LookAndFeel::SliderLabelComp::createAccessibilityHandler()
{
    // The label inside a slider's text box is hidden from accessibility clients, so it does not
    // show up as a separate element next to the slider.
    return createIgnoredAccessibilityHandler (*this);
}

//==============================================================================
LookAndFeel::LookAndFeel()
{
    // Pairs of colour id and ARGB value, applied to this look-and-feel; a component that sets no
    // colour of its own for one of these ids takes these values.
    const std::pair<int, juce::uint32> scheme[] = {
        { juce::ResizableWindow::backgroundColourId, 0xff424242 },
        { juce::TreeView::backgroundColourId, 0xff000000 },
        { juce::TreeView::oddItemsColourId, 0xff151515 },
        { juce::TreeView::selectedItemBackgroundColourId, 0xffff5b1a },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xffff5b1a },
        { juce::ListBox::backgroundColourId, 0xff000000 },
        { juce::ListBox::outlineColourId, 0xff333333 },
        { juce::ScrollBar::thumbColourId, 0xff555555 },
        { juce::DrawableButton::backgroundColourId, 0xff323232 },
        { juce::DrawableButton::backgroundOnColourId, 0xffff5b1a },
        { juce::TextButton::buttonColourId, 0xff323232 },
        { juce::TextButton::buttonOnColourId, 0xffff5b1a },
        { juce::ComboBox::outlineColourId, 0x00000000 },
        { juce::Slider::rotarySliderOutlineColourId, 0xff323232 },
        { juce::Slider::rotarySliderFillColourId, 0xff999999 },
        { juce::Slider::thumbColourId, 0xffffffff },
        { juce::Slider::trackColourId, 0xffffffff },
        { juce::Slider::textBoxBackgroundColourId, 0xff000000 },
        { juce::Slider::textBoxHighlightColourId, 0x7fff5b1a },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::ComboBox::backgroundColourId, 0xff000000 },
        { juce::ComboBox::buttonColourId, 0xff323232 },
        { juce::PopupMenu::backgroundColourId, 0xff000000 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffff5b1a },
        { juce::TextEditor::backgroundColourId, 0xff000000 },
        { juce::TextEditor::highlightColourId, 0x7fff5b1a },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::CaretComponent::caretColourId, 0xffffffff },
        { juce::AlertWindow::backgroundColourId, 0xff424242 },
        { juce::AlertWindow::outlineColourId, 0xffaaaaaa },
        { juce::TooltipWindow::backgroundColourId, 0xff444444 },
        { juce::TooltipWindow::outlineColourId, 0xff555555 },
        { juce::ProgressBar::backgroundColourId, 0xff323232 },
        { juce::ProgressBar::foregroundColourId, 0xffffffff },
    };

    for (const auto& [id, argb] : scheme)
        setColour (id, juce::Colour (argb));

    // Only the knob colour differs between the states of a switch.
    switchImages[offNormal] = makeDrawable (SvgImages::tick);
    // Each variant is the base SVG with one colour string replaced. If that string is missing from
    // the SVG, the highlighted or pressed state looks like the normal one.
    switchImages[offHighlighted] = makeRecoloured (SvgImages::tick, "#CCCCCC", "#C2C2C2");
    switchImages[offPressed] = makeRecoloured (SvgImages::tick, "#CCCCCC", "#AAAAAA");
    switchImages[onNormal] = makeDrawable (SvgImages::tickOn);
    switchImages[onHighlighted] = makeRecoloured (SvgImages::tickOn, "white", "#F3F3F3");
    switchImages[onPressed] = makeRecoloured (SvgImages::tickOn, "white", "#D5D5D5");

    // A failed parse leaves an icon null, and findAlertIcon then returns null, so that alert is
    // drawn without an icon.
    hintIcon = makeDrawable (SvgImages::hintIcon);
    questionIcon = makeDrawable (SvgImages::questionIcon);
    warningIcon = makeDrawable (SvgImages::warningIcon);
    infoIcon = makeDrawable (SvgImages::infoIcon);
}

LookAndFeel::~LookAndFeel() = default;

void LookAndFeel::setVolumeLabelProvider (VolumeLabelProvider provider)
{
    // drawFileBrowserRow calls the provider for each row it draws; an empty function turns volume
    // labels off.
    volumeLabelProvider = std::move (provider);
}

void LookAndFeel::setSansSerifTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold)
{
    sansSerifRegular = std::move (regular);
    sansSerifBold = std::move (bold);
    // Fonts resolved earlier are cached with the old typeface, so the cache is cleared to make
    // later lookups pass through getTypefaceForFont again.
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only fonts asking for the default sans-serif name are swapped, and only once a regular
    // typeface is set; bold fonts use the bold typeface if there is one, else the regular one.
    if (sansSerifRegular != nullptr && font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return font.isBold() && sansSerifBold != nullptr ? sansSerifBold : sansSerifRegular;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

//==============================================================================
void LookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    // On a bar narrower than 5 px the 5 px thumb would not fit, so the framework draws it.
    if (width < 5)
    {
        juce::LookAndFeel_V4::drawScrollbar (g, bar, x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize, isMouseOver, isMouseDown);
        return;
    }

    constexpr float thickness = 5.0f;
    // The thumb is a 5 px strip centred across the bar, running along it from the thumb position,
    // and no track is drawn. Example: a vertical bar at x 0 with width 12 puts the thumb at x 3.5,
    // 5 wide.
    const auto thumb = isScrollbarVertical
                           ? juce::Rectangle<float> ((float) x + ((float) width - thickness) * 0.5f, (float) thumbStartPosition, thickness, (float) thumbSize)
                           : juce::Rectangle<float> ((float) thumbStartPosition, (float) y + ((float) height - thickness) * 0.5f, (float) thumbSize, thickness);

    auto colour = bar.findColour (juce::ScrollBar::thumbColourId);
    // Hover brightens the thumb by 0.25; the pressed state is ignored.
    if (isMouseOver)
        colour = colour.brighter (0.25f);

    g.setColour (colour);
    g.fillRoundedRectangle (thumb, 2.0f);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    constexpr float cornerSize = 2.0f;
    // Shrinking by 1 px about the centre keeps the 1 px outline inside the button, and jmax stops
    // tiny buttons getting a negative size. Example: an 80×24 button fills 79×23 from (0.5, 0.5).
    const auto bounds = button.getLocalBounds().toFloat().withSizeKeepingCentre (juce::jmax (0.0f, (float) button.getWidth() - 1.0f), juce::jmax (0.0f, (float) button.getHeight() - 1.0f));

    g.setColour (shadeButtonColour (backgroundColour, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));

    const auto flatOnLeft = button.isConnectedOnLeft();
    const auto flatOnRight = button.isConnectedOnRight();
    const auto flatOnTop = button.isConnectedOnTop();
    const auto flatOnBottom = button.isConnectedOnBottom();

    // A corner stays rounded only when neither of its two sides joins a neighbour. For a button
    // connected on the left, the top-left and bottom-left corners are square; the four flags go in
    // the order top-left, top-right, bottom-left, bottom-right.
    if (flatOnLeft || flatOnRight || flatOnTop || flatOnBottom)
    {
        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize, cornerSize, ! (flatOnLeft || flatOnTop), ! (flatOnRight || flatOnTop), ! (flatOnLeft || flatOnBottom), ! (flatOnRight || flatOnBottom));
        g.fillPath (path);

        // Buttons are outlined with the combo-box outline colour, so both kinds of control share
        // one edge colour.
        g.setColour (button.findColour (juce::ComboBox::outlineColourId));
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
    else
    {
        g.fillRoundedRectangle (bounds, cornerSize);

        g.setColour (button.findColour (juce::ComboBox::outlineColourId));
        g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
    }
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The font size is 75% of the button height, kept between 12 and 15, and the switch is as tall
    // as the font and twice as wide. Example: height 24 gives 18, clamped to 15, so the switch is
    // 15×30; height 10 gives 12, so the switch is 12×24 and overflows the button.
    const auto fontSize = juce::jlimit (12.0f, 15.0f, (float) button.getHeight() * 0.75f);
    const auto switchHeight = juce::jlimit (12.0f, 16.0f, fontSize);
    const auto switchWidth = 2.0f * switchHeight;

    drawTickBox (g, button, 0.0f, ((float) button.getHeight() - switchHeight) * 0.5f, switchWidth, switchHeight, button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (fontSize);

    // Called after setColour, this halves the opacity of the text of a disabled button.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Text starts 6 px right of the switch, keeps 2 px clear on the right, and may wrap to up to
    // 10 lines to fit.
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().withTrimmedLeft (juce::roundToInt (switchWidth) + 6).withTrimmedRight (2), juce::Justification::centredLeft, 10);
}

void LookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked, bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Six images are indexed by toggle state and interaction, and the pressed image wins over the
    // highlighted one.
    auto index = ticked ? onNormal : offNormal;
    if (shouldDrawButtonAsDown)
        index = ticked ? onPressed : offPressed;
    else if (shouldDrawButtonAsHighlighted)
        index = ticked ? onHighlighted : offHighlighted;

    // A missing image, for example after a failed parse, draws nothing; otherwise it is stretched
    // to the box, at half opacity when disabled.
    if (const auto& image = switchImages[index])
        image->drawWithin (g, { x, y, w, h }, juce::RectanglePlacement::stretchToFit, isEnabled ? 1.0f : 0.5f);
}

void LookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const bool toggleState = button.getToggleState();
    // The background colour is chosen by toggle state, then shaded for focus, enabled state, hover
    // and press.
    const auto background = shadeButtonColour (button.findColour (toggleState ? juce::DrawableButton::backgroundOnColourId : juce::DrawableButton::backgroundColourId), button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // Buttons whose backgrounds are set transparent show only their image.
    if (background.isOpaque())
    {
        g.setColour (background);
        // Buttons wider than 36 px get a corner radius of 4, narrower ones 2.
        g.fillRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, (float) button.getWidth() - 1.0f), juce::jmax (0.0f, (float) button.getHeight() - 1.0f), button.getWidth() > 36 ? 4.0f : 2.0f);
    }

    // Only the background and the text are drawn here. The image-above-text style gets a text
    // strip a quarter of the height, capped at 16. Other styles with text use 80% of the height,
    // capped at 15. With no text the height stays 0 and the method returns.
    const bool imageAboveText = button.getStyle() == juce::DrawableButton::ImageAboveTextLabel;
    float fontHeight = 0.0f;

    if (imageAboveText)
        fontHeight = juce::jmin ((float) button.getHeight() * 0.25f, 16.0f);
    else if (button.getButtonText().isNotEmpty())
        fontHeight = juce::jmin ((float) button.getHeight() * 0.8f, 15.0f);

    if (fontHeight < 1.0f)
        return;

    g.setFont (fontHeight);
    g.setColour (button.findColour (toggleState ? juce::DrawableButton::textColourOnId : juce::DrawableButton::textColourId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.4f));

    // The text sits in a strip along the bottom, 2 px in from each side and 1 px above the bottom
    // edge. Example: a 60×48 button gets a 12 px font with the strip at y 35.
    if (imageAboveText)
        g.drawFittedText (button.getButtonText(), juce::Rectangle<float> (2.0f, (float) button.getHeight() - fontHeight - 1.0f, (float) button.getWidth() - 4.0f, fontHeight).toNearestInt(), juce::Justification::centred, 1);
    else
        g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1);
}

const juce::Drawable* LookAndFeel::findAlertIcon (juce::AlertWindow& alert, int& textOffset) const
{
    textOffset = 0;

    // The framework's icon types also push the text 80 px right of the icon. Icons chosen by a
    // marker leave textOffset at 0, so drawAlertBox still tries ui::AlertLayout for them.
    switch (alert.getAlertType())
    {
        case juce::MessageBoxIconType::QuestionIcon:
            textOffset = 80;
            return questionIcon.get();
        case juce::MessageBoxIconType::WarningIcon:
            textOffset = 80;
            return warningIcon.get();
        case juce::MessageBoxIconType::InfoIcon:
            textOffset = 80;
            return infoIcon.get();
        case juce::MessageBoxIconType::NoIcon:
            break;
    }

    // Our dialogs leave the framework's icon type alone and name the icon with a marker.
    for (int i = 0; i < alert.getNumCustomComponents(); ++i)
    {
        if (auto* marker = dynamic_cast<ui::MessageBoxIconTypeComponent*> (alert.getCustomComponent (i)))
        {
            switch (marker->getIconType())
            {
                case ui::MessageBoxIconTypeComponent::HintIcon:
                    return hintIcon.get();
                case ui::MessageBoxIconTypeComponent::QuestionIcon:
                    return questionIcon.get();
                case ui::MessageBoxIconTypeComponent::WarningIcon:
                    return warningIcon.get();
                case ui::MessageBoxIconTypeComponent::InfoIcon:
                    return infoIcon.get();
                case ui::MessageBoxIconTypeComponent::NoIcon:
                    return nullptr;
            }
        }
    }

    return nullptr;
}

void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&, juce::TextLayout& textLayout)
{
    constexpr float cornerSize = 4.0f;

    // The outline is stroked on the full bounds before the clip, so the clip leaves it alone while
    // the background, icon and text stay inside the 1 px inset.
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);

    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    int textOffset = 0;
    if (const auto* icon = findAlertIcon (alert, textOffset))
        icon->drawAt (g, 10.0f, 10.0f, 1.0f);

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));

    // The text area starts 30 px down, shifts right by textOffset, and stops 20 px above the
    // button row.
    const juce::Rectangle<int> textBounds (bounds.getX() + textOffset, 30, bounds.getWidth(), bounds.getHeight() - getAlertWindowButtonHeight() - 20);

    // A message with line breaks of its own keeps them (see ui::AlertLayout).
    if (textOffset == 0)
    {
        const auto textWidth = bounds.getWidth() - 2 * ui::AlertLayout::sideMargin;
        // If the own-line layout produces no lines, the framework's text layout below is used
        // instead.
        const auto ownLines = ui::AlertLayout::layoutOwnLines (alert, (float) textWidth, textLayout);

        if (ownLines.getNumLines() > 0)
            return ownLines.draw (g, textBounds.withX (bounds.getX() + ui::AlertLayout::sideMargin).withWidth (textWidth).toFloat());
    }

    textLayout.draw (g, textBounds.toFloat());
}

void LookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser, juce::DirectoryContentsDisplayComponent* list, juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox, juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    // The framework lays everything out first; then only the name field's left edge is moved.
    juce::LookAndFeel_V4::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);

    if (filenameBox == nullptr)
        return;

    // The name field's label ("file:") gets only the margin left of the field,
    // which cuts longer translations; the field makes room for the whole label.
    for (auto* child : browser.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getAttachedComponent() == filenameBox)
        {
            // Example: a label text 40 px wide plus a 6 px border gives 46, so the field starts at
            // least at x 66, but never less than 100 px from its own right edge.
            const auto labelWidth = juce::roundToInt (label->getFont().getStringWidthFloat (label->getText()) + 0.5f) + label->getBorderSize().getLeftAndRight();
            const auto left = juce::jmax (filenameBox->getX(), 20 + labelWidth);
            filenameBox->setBounds (filenameBox->getBounds().withLeft (juce::jmin (left, filenameBox->getRight() - 100)));
        }
    }
}

void LookAndFeel::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress, const juce::String& textToShow)
{
    // Square bars and bars with no text are left entirely to the framework.
    if (width == height || textToShow.isEmpty())
        return juce::LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, textToShow);

    // The bar is drawn without text, then the text is drawn twice, each time clipped to one part.
    juce::LookAndFeel_V4::drawProgressBar (g, bar, width, height, progress, {});

    // The framework draws the percentage in one mid grey, pale over the white
    // fill; here it takes the colour of the other part under each of its halves.
    const auto filledWidth = progress >= 0.0 && progress <= 1.0 ? juce::roundToInt (width * progress) : 0;
    const std::pair<juce::Rectangle<int>, juce::Colour> parts[] = {
        { { 0, 0, filledWidth, height }, bar.findColour (juce::ProgressBar::backgroundColourId) },
        { { filledWidth, 0, width - filledWidth, height }, bar.findColour (juce::ProgressBar::foregroundColourId) },
    };

    g.setFont ((float) height * 0.6f);

    for (const auto& [area, colour] : parts)
    {
        // Saving the state makes each clip apply to one pass only; without it the second pass
        // would be clipped to the first part as well.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (area);
        g.setColour (colour);
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void LookAndFeel::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File& file, const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription, const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected, int, juce::DirectoryContentsDisplayComponent& dcc)
{
    auto* list = dynamic_cast<juce::Component*> (&dcc);
    // Colours come from the list component when there is one, so colours set on it or its parents
    // apply, and otherwise from this look-and-feel.
    const auto findListColour = [&] (int id)
    { return list != nullptr ? list->findColour (id) : findColour (id); };

    if (isItemSelected)
    {
        // An unfocused list keeps its selection visible as a darker orange.
        const auto focus = isFileListFocused (dcc) ? 1.0f : 0.47f;
        // withBrightness replaces the HSB brightness: 1.0 when the list has focus, 0.47 when it
        // does not.
        g.fillAll (findListColour (juce::DirectoryContentsDisplayComponent::highlightColourId).withBrightness (focus));
    }

    // Icons fit a 28 px column inset by 2 px and are only ever shrunk, never enlarged; the name
    // starts at x 32.
    const juce::Rectangle<int> iconArea (2, 2, 28, height - 4);
    const auto iconPlacement = juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize;

    if (icon != nullptr && icon->isValid())
    {
        g.drawImageWithin (*icon, iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(), iconPlacement);
    }
    else if (const auto* d = isDirectory ? getDefaultFolderImage() : getDefaultDocumentFileImage())
    {
        d->drawWithin (g, iconArea.toFloat(), iconPlacement, 1.0f);
    }

    g.setColour (findListColour (isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                                : juce::DirectoryContentsDisplayComponent::textColourId));
    g.setFont (juce::Font (juce::jmax (14.0f, (float) height * 0.7f), isItemSelected ? juce::Font::bold : juce::Font::plain));

    auto name = filename;
    if (volumeLabelProvider != nullptr)
    {
        // A non-empty label shows as "label (filename)", or as the label alone when the filename
        // is empty; an empty label keeps the plain filename.
        const auto label = volumeLabelProvider (file);
        if (label.isNotEmpty())
            name = filename.isEmpty() ? label : label + " (" + filename + ")";
    }

    // Directories and lists 450 px wide or less show only the name, across the full width.
    if (isDirectory || width <= 450)
    {
        g.drawFittedText (name, 32, 0, width - 32, height, juce::Justification::centredLeft, 1);
        return;
    }

    // Example at width 600: the name takes 32..420, the size is right-aligned in 420..470, and the
    // date is right-aligned in 480..590.
    const auto sizeX = juce::roundToInt ((float) width * 0.7f);
    const auto dateX = juce::roundToInt ((float) width * 0.8f);

    g.drawFittedText (name, 32, 0, sizeX - 32, height, juce::Justification::centredLeft, 1);

    g.setFont (juce::jmax (12.0f, (float) height * 0.5f));
    g.setColour (juce::Colour (0xffaaaaaa));
    g.drawFittedText (fileSizeDescription, sizeX, 0, width - sizeX - 130, height, juce::Justification::centredRight, 1);
    g.drawFittedText (fileTimeDescription, dateX, 0, width - dateX - 10, height, juce::Justification::centredRight, 1);
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // Combo boxes inside a ChoicePropertyComponent get square corners, all others a radius of 3.
    const auto cornerSize = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
    const juce::Rectangle<int> boxBounds (0, 0, width, height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (boxBounds.toFloat(), cornerSize);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (boxBounds.toFloat().reduced (0.5f, 0.5f), cornerSize, 1.0f);

    // The arrow button is a square of side min(height, 14), centred vertically, with the same gap
    // on its right as above it. Example: height 24 gives s 14, top 5 and left width − 19; the
    // chevron runs from left + 3 to width − 8.
    const auto s = (float) juce::jmin (height, 14);
    const auto top = ((float) height - s) / 2.0f;
    const auto left = (float) width - s - top;

    g.setColour (box.findColour (juce::ComboBox::buttonColourId));
    g.fillRoundedRectangle (left, top, s, s, cornerSize);

    juce::Path arrow;
    arrow.startNewSubPath (left + 3.0f, top + s / 2.0f - 2.0f);
    arrow.lineTo (left + s / 2.0f, top + s / 2.0f + 3.0f);
    arrow.lineTo ((float) width - top - 3.0f, top + s / 2.0f - 2.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto s = juce::jmin (box.getHeight(), 14);
    // The label's right edge matches the arrow square's left edge from drawComboBox, so the text
    // never runs under the button.
    label.setBounds (1, 1, box.getWidth() - s - (box.getHeight() - s) / 2, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // Returned as a raw pointer that the slider asking for it takes over.
    auto* label = new SliderLabelComp();
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    // Unlike the framework, bar styles keep the opaque text-box background too.
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    label->setColour (juce::Label::textColourId, text);
    label->setColour (juce::Label::backgroundColourId, background);
    label->setColour (juce::Label::outlineColourId, outline);
    label->setColour (juce::TextEditor::textColourId, text);
    label->setColour (juce::TextEditor::backgroundColourId, background);
    label->setColour (juce::TextEditor::outlineColourId, outline);
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));

    return label;
}
} // namespace padkit

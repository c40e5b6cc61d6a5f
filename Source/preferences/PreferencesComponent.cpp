/*
 * Shows the preferences as an overlay that always covers its parent, dims it and draws a
 * fixed-size dialog box centred in it. Sections from the factories become children of an inner
 * Content component, which scrolls inside the viewport below the dialog header. The parent is
 * tracked through a weak reference and a component listener, so the panel follows the parent's
 * size and stops listening when the parent changes or the panel is destroyed. The close button and
 * Escape only hide the panel, and showing it takes the keyboard focus.
 */
#include "preferences/PreferencesComponent.h"

namespace preferences
{
namespace
{
    constexpr int sectionMargin = 20;
    constexpr int closeButtonSize = 24;

    const char* const closeSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
                                 R"(<path d="M4 4 L20 20 M20 4 L4 20" stroke="white" stroke-width="2" fill="none"/></svg>)";

    // Builds the close cross in the given colour by replacing the stroke colour in the SVG text
    // before parsing; returns null if the text does not parse.
    std::unique_ptr<juce::Drawable> closeImage (const juce::String& colour)
    {
        const auto xml = juce::parseXML (juce::String (closeSvg).replace ("white", colour));
        return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
    }
} // namespace

PreferencesComponent::PreferencesComponent()
{
    const auto normal = closeImage ("white");
    const auto over = closeImage ("#F3F3F3");
    const auto down = closeImage ("#D5D5D5");
    // setImages copies the drawables, so the temporaries can go out of scope at the end of the
    // constructor.
    closeButton.setImages (normal.get(), over.get(), down.get());
    closeButton.setButtonText ({});
    closeButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    closeButton.addListener (this);
    closeButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (closeButton);

    // The content is a member and so is not owned by the viewport, hence false for deletion.
    viewport.setViewedComponent (&content, false);
    viewport.setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);

    // Escape closes the panel like the close button.
    setWantsKeyboardFocus (true);
    // Sets the close button's tooltip now; sections added later are translated by addSections.
    onLanguageChanged();
}

PreferencesComponent::~PreferencesComponent()
{
    // The parent may outlive the panel and would otherwise keep calling a destroyed listener.
    if (auto* parent = currentParent.get())
        parent->removeComponentListener (this);

    // Members are destroyed in reverse order, so content goes before the viewport; detaching it
    // first keeps the viewport from holding a pointer to a destroyed component.
    viewport.setViewedComponent (nullptr, false);
}

void PreferencesComponent::addSections (PreferencesSectionFactory& factory)
{
    for (auto* section : factory.createSections())
    {
        content.sections.add (section);
        content.addAndMakeVisible (section);
    }

    // Each section counts twice the margin, matching the all-round margin in Content::resized; two
    // sections of heights 100 and 200 give 140 + 240 = 380.
    int height = 0;
    for (auto* section : content.sections)
        height += section->getHeight() + 2 * sectionMargin;

    const auto viewHeight = dialogHeight - headerHeight;
    // The view is 469 - 60 = 409 high; at 409 or more the vertical scrollbar appears and the
    // content narrows by its width so that no horizontal scrollbar is needed, while 380 keeps the
    // full 500.
    const auto width = height >= viewHeight ? dialogWidth - getLookAndFeel().getDefaultScrollbarWidth() : dialogWidth;
    content.setSize (width, height);

    // Every section, old and new, is translated again, so a factory's sections show the current
    // language as soon as they are added.
    for (auto* section : content.sections)
        section->updateLanguage();
}

void PreferencesComponent::onLanguageChanged()
{
    closeButton.setTooltip (TRANS ("Close"));

    for (auto* section : content.sections)
        section->updateLanguage();

    repaint();
}

juce::Rectangle<int> PreferencesComponent::getDialogBounds() const noexcept
{
    // Centres the box in the panel: a panel of 800 by 600 gives the box at 150, 65 with size 500
    // by 469.
    return { (getWidth() - dialogWidth) / 2, (getHeight() - dialogHeight) / 2, dialogWidth, dialogHeight };
}

void PreferencesComponent::paint (juce::Graphics& g)
{
    // Dims the whole parent area behind the box.
    g.fillAll (juce::Colours::black.withAlpha (0.5f));

    const auto box = getDialogBounds().toFloat();
    g.setColour (findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (box, 3.0f);
    g.setColour (findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (box, 3.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (20.0f, juce::Font::bold));
    g.drawText (TRANS ("Preferences"), box.withHeight ((float) headerHeight), juce::Justification::centred, true);
}

void PreferencesComponent::resized()
{
    const auto box = getDialogBounds();
    // The button sits 20 pixels in from the box's top-left corner, inside the header.
    closeButton.setBounds (box.getX() + 20, box.getY() + 20, closeButtonSize, closeButtonSize);
    viewport.setBounds (box.getX(), box.getY() + headerHeight, dialogWidth, dialogHeight - headerHeight);
}

void PreferencesComponent::Content::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;

    // Each section keeps its own size, neither growing nor shrinking, and stands in the column in
    // the order it was added.
    for (auto* section : sections)
        box.items.add (juce::FlexItem (*section)
                           .withWidth ((float) section->getWidth())
                           .withHeight ((float) section->getHeight())
                           .withFlex (0.0f, 0.0f)
                           .withMargin ((float) sectionMargin));

    box.performLayout (getLocalBounds());
}

void PreferencesComponent::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        setVisible (false);
}

bool PreferencesComponent::keyPressed (const juce::KeyPress& key)
{
    // The panel stands in front of the editor like a dialog: no key passes it.
    if (key == juce::KeyPress::escapeKey)
        setVisible (false);

    // Every key is reported as used, so none reaches the editor behind the panel.
    return true;
}

void PreferencesComponent::visibilityChanged()
{
    // Keys typed while the panel is open must not reach the editor behind it.
    if (isShowing())
        grabKeyboardFocus();
}

void PreferencesComponent::parentHierarchyChanged()
{
    auto* parent = getParentComponent();

    // Nothing to do when only a grandparent changed, which avoids registering the listener twice
    // on the same parent.
    if (parent == currentParent.get())
        return;

    if (auto* previous = currentParent.get())
        previous->removeComponentListener (this);

    currentParent = parent;

    if (parent != nullptr)
    {
        parent->addComponentListener (this);
        // Takes the parent's size at once, since no move or resize event may follow.
        coverParent();
    }
}

void PreferencesComponent::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // Only the parent's own moves and resizes matter here.
    if (&component == currentParent.get())
        coverParent();
}

void PreferencesComponent::coverParent()
{
    if (auto* parent = currentParent.get())
        setBounds (parent->getLocalBounds());
}
} // namespace preferences

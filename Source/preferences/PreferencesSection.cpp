/*
 * Builds a centred column of controls whose texts are kept untranslated, so the whole section can
 * be re-labelled. Every item is owned by an Item with its source texts and tooltip; each addition
 * resizes the section to fit, and resized() lays the items out at those sizes.
 */
#include "preferences/PreferencesSection.h"

namespace preferences
{
PreferencesSection::PreferencesSection (const juce::String& title)
{
    setName (title);

    auto label = std::make_unique<juce::Label>();
    label->setFont (juce::Font (20.0f, juce::Font::bold));
    label->setSize (460, 21);
    // The title is always the first item, so a section is never empty.
    addItem (std::move (label), { title }, {});
}

PreferencesSection::~PreferencesSection() = default;

PreferencesSection& PreferencesSection::addToggleButton (const juce::String& text, const juce::String& tooltip, juce::Value& value)
{
    auto button = std::make_unique<juce::ToggleButton>();
    // The button's toggle state shares the bound value's source, so flipping it changes the value
    // and the reverse.
    button->getToggleStateValue().referTo (value);
    button->setWantsKeyboardFocus (false);
    button->setSize (440, 20);
    return addItem (std::move (button), { text }, tooltip);
}

PreferencesSection& PreferencesSection::addLabel (const juce::String& text, juce::Justification justification, const juce::String& tooltip)
{
    auto label = std::make_unique<juce::Label>();
    label->setFont (juce::Font (14.0f, juce::Font::bold));
    label->setJustificationType (justification);
    label->setSize (460, 20);
    return addItem (std::move (label), { text }, tooltip);
}

PreferencesSection& PreferencesSection::addComboBox (const juce::StringArray& entries, const juce::String& tooltip, juce::Value& value)
{
    auto combo = std::make_unique<juce::ComboBox>();
    // Item IDs start at 1, so entry i has ID i + 1, which updateLanguage relies on; the bound
    // value holds that ID.
    combo->addItemList (entries, 1);
    combo->getSelectedIdAsValue().referTo (value);
    combo->setWantsKeyboardFocus (false);
    combo->setSize (460, 36);
    // All entries are kept as source texts so each can be translated again.
    return addItem (std::move (combo), entries, tooltip);
}

PreferencesSection& PreferencesSection::addItem (std::unique_ptr<juce::Component> component, juce::StringArray texts, const juce::String& tooltip)
{
    addAndMakeVisible (*component);
    items.add (new Item{ std::move (component), std::move (texts), tooltip });
    updateSize();
    return *this;
}

void PreferencesSection::updateSize()
{
    int width = 0, height = 0;

    for (auto* item : items)
    {
        // Width is the widest item and height the sum of heights plus one gap between each pair: a
        // title of 21, a toggle of 20 and a combo of 36 give 460 by 77 + 2 * 15 = 107.
        width = juce::jmax (width, item->component->getWidth());
        height += item->component->getHeight();
    }

    // jmax keeps the gap count at zero rather than negative when there are no items.
    setSize (width, height + itemGap * juce::jmax (0, items.size() - 1));
}

juce::Component* PreferencesSection::getItemComponent (int index) const noexcept
{
    auto* item = items[index];
    return item != nullptr ? item->component.get() : nullptr;
}

void PreferencesSection::updateLanguage()
{
    for (auto* item : items)
    {
        auto* component = item->component.get();

        // Labels and buttons use only their first text; a combo box re-labels each entry by its ID
        // and keeps its selection.
        if (auto* label = dynamic_cast<juce::Label*> (component))
            label->setText (TRANS (item->texts[0]), juce::dontSendNotification);
        else if (auto* button = dynamic_cast<juce::Button*> (component))
            button->setButtonText (TRANS (item->texts[0]));
        else if (auto* combo = dynamic_cast<juce::ComboBox*> (component))
            for (int i = 0; i < item->texts.size(); ++i)
                combo->changeItemText (i + 1, TRANS (item->texts[i]));

        // Tooltips are set through the common tooltip base, so this applies to every item type.
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (component))
            client->setTooltip (TRANS (item->tooltip));
    }
}

void PreferencesSection::resized()
{
    juce::FlexBox box;
    box.flexDirection = juce::FlexBox::Direction::column;
    // Centres narrower items, such as the 440-wide toggle, within the widest one.
    box.alignItems = juce::FlexBox::AlignItems::center;

    for (auto* item : items)
    {
        const auto& c = *item->component;
        box.items.add (juce::FlexItem (*item->component)
                           .withWidth ((float) c.getWidth())
                           .withHeight ((float) c.getHeight())
                           .withFlex (0.0f, 0.0f)
                           .withMargin (juce::FlexItem::Margin (0.0f, 0.0f, (float) itemGap, 0.0f)));
    }

    // The last item's margin lies outside the section, so every item keeps its size.
    box.performLayout (getLocalBounds());
}
} // namespace preferences

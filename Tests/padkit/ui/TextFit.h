#pragma once

#include "padkit/ui/MarqueeLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace test::ui
{
/** True when the framework's fitted-text layout shows the whole text in the
    area at the font's own height: no letters dropped for an ellipsis, no
    lines shrunk to make room. It lays the text out exactly as
    Graphics::drawFittedText() does. */
inline bool fitsWhole (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area, int maximumLines, float minimumHorizontalScale)
{
    if (text.trim().isEmpty())
        return true;

    if (area.isEmpty())
        return false;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centredLeft, maximumLines, minimumHorizontalScale);

    juce::String shown;
    for (const auto& glyph : glyphs)
    {
        if (glyph.getBounds().getHeight() < font.getHeight() * 0.9f)
            return false;

        if (! glyph.isWhitespace())
            shown << juce::String::charToString (glyph.getCharacter());
    }

    return shown == text.removeCharacters (" \t\r\n");
}

/** The texts of labels, buttons and table headers under a component that
    their control shows cut short or shrunk, each with the control's size.
    Scrolling labels are left out: they show long texts by moving them. The
    areas and fonts are those of the look and feel's drawing functions. */
inline juce::StringArray findCutTexts (juce::Component& root)
{
    juce::StringArray cut;

    const auto check = [&cut] (const juce::Component& c, const juce::String& text, const juce::Font& font, juce::Rectangle<int> area, int lines, float minimumScale)
    {
        if (! fitsWhole (text, font, area.toFloat(), lines, minimumScale))
            cut.add ("\"" + text + "\" in a " + juce::String (c.getWidth()) + "x" + juce::String (c.getHeight()) + " " + c.getName() + " (" + juce::String (typeid (c).name()) + ")");
    };

    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (! c.isVisible() || c.getWidth() <= 0 || c.getHeight() <= 0)
            return;

        auto& lf = c.getLookAndFeel();

        if (auto* label = dynamic_cast<juce::Label*> (&c))
        {
            if (dynamic_cast<padkit::ui::MarqueeLabel*> (label) == nullptr && ! label->isBeingEdited())
            {
                const auto font = lf.getLabelFont (*label);
                const auto area = lf.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds());
                const auto lines = juce::jmax (1, (int) ((float) area.getHeight() / font.getHeight()));
                check (c, label->getText(), font, area, lines, label->getMinimumHorizontalScale());
            }
        }
        else if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&c))
        {
            // The editor's look and feel: a switch, then the text beside it.
            const auto fontSize = juce::jlimit (12.0f, 15.0f, (float) toggle->getHeight() * 0.75f);
            const auto switchWidth = 2.0f * juce::jlimit (12.0f, 16.0f, fontSize);
            check (c, toggle->getButtonText(), juce::Font (fontSize), toggle->getLocalBounds().withTrimmedLeft (juce::roundToInt (switchWidth) + 6).withTrimmedRight (2), 10, 0.0f);
        }
        else if (auto* button = dynamic_cast<juce::TextButton*> (&c))
        {
            const auto font = lf.getTextButtonFont (*button, button->getHeight());
            const auto yIndent = juce::jmin (4, button->proportionOfHeight (0.3f));
            const auto cornerSize = juce::jmin (button->getHeight(), button->getWidth()) / 2;
            const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
            const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button->isConnectedOnLeft() ? 4 : 2));
            const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button->isConnectedOnRight() ? 4 : 2));
            const juce::Rectangle<int> area (leftIndent, yIndent, button->getWidth() - leftIndent - rightIndent, button->getHeight() - yIndent * 2);
            check (c, button->getButtonText(), font, area, 2, 0.0f);
        }
        else if (auto* header = dynamic_cast<juce::TableHeaderComponent*> (&c))
        {
            for (int i = 0; i < header->getNumColumns (true); ++i)
            {
                const auto id = header->getColumnIdOfIndex (i, true);
                const juce::Font font ((float) header->getHeight() * 0.5f, juce::Font::bold);
                check (c, header->getColumnName (id), font, header->getColumnPosition (i).withPosition (0, 0).reduced (4, 0), 1, 0.0f);
            }
        }

        for (auto* child : c.getChildren())
            visit (*child);
    };

    visit (root);
    return cut;
}
} // namespace test::ui

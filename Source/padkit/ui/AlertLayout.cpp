/*
 * Adjusts an alert window after the framework has laid it out. It rebuilds the text layout the
 * framework would have made and decides whether the message's own line breaks fit in a wider
 * window. Fields and buttons then move up by the height the text no longer takes. fit is the only
 * function here that changes the window. It reads the framework's positions of fields and buttons,
 * so it needs them in place first.
 */
#include "padkit/ui/AlertLayout.h"

#include <cmath>

namespace padkit::ui
{
namespace
{
    // The framework's own measures (AlertWindow::updateLayout).
    constexpr int titleHeight = 24;
    // Top of the text in the framework's layout, below the title area.
    constexpr int textTop = 16 + titleHeight;
    constexpr int fieldHeight = 22;
    constexpr int buttonSpacer = 16;

    // Ours: the space between the text, the fields and the buttons.
    constexpr int gapBelowText = 4;
    constexpr int gapAboveButtons = 22;
    constexpr int bottomMargin = 14;

    // Fields are the children laid out as rows of fieldHeight: text editors, combo boxes and
    // progress bars. Other children are not moved unless they are text buttons.
    bool isField (const juce::Component& c)
    {
        return dynamic_cast<const juce::TextEditor*> (&c) != nullptr
               || dynamic_cast<const juce::ComboBox*> (&c) != nullptr
               || dynamic_cast<const juce::ProgressBar*> (&c) != nullptr;
    }

    // The text layout the framework made, rebuilt from the same fonts and widths.
    juce::TextLayout frameworkLayout (const juce::AlertWindow& alert, const juce::AttributedString& text, const juce::String& message)
    {
        auto& lf = alert.getLookAndFeel();
        const auto messageFont = lf.getAlertWindowMessageFont();
        const auto widest = juce::jmax (messageFont.getStringWidth (message), messageFont.getStringWidth (alert.getName()));
        // For example, a widest string of 400 px in a 15 px font gives sqrt(6000) = 77, so the
        // width is 300 + 154 = 454, capped at 70% of the parent width.
        const auto squareSide = (int) std::sqrt (messageFont.getHeight() * (float) widest);
        const auto width = juce::jmin (300 + squareSide * 2, (int) ((float) alert.getParentWidth() * 0.7f));

        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (text, (float) width);
        return layout;
    }
} // namespace

juce::String AlertLayout::messageOf (const juce::AlertWindow& alert)
{
    // Takes the part of the description after the title followed by ". ". The result is empty when
    // that prefix is absent.
    return alert.getDescription().fromFirstOccurrenceOf (alert.getName() + ". ", false, false);
}

juce::AttributedString AlertLayout::messageText (const juce::AlertWindow& alert)
{
    auto& lf = alert.getLookAndFeel();
    juce::AttributedString text;
    text.append (alert.getName(), lf.getAlertWindowTitleFont());

    if (const auto message = messageOf (alert); message.isNotEmpty())
        text.append ("\n\n" + message, lf.getAlertWindowMessageFont());

    text.setColour (alert.findColour (juce::AlertWindow::textColourId));
    text.setJustification (juce::Justification::centredTop);
    return text;
}

juce::TextLayout AlertLayout::layoutOwnLines (const juce::AlertWindow& alert, float textWidth, const juce::TextLayout& balanced)
{
    if (! messageOf (alert).containsAnyOf ("\r\n"))
        return {};

    juce::TextLayout layout;
    layout.createLayout (messageText (alert), textWidth);

    // An empty result tells fit to keep the framework's text height.
    if (layout.getNumLines() > balanced.getNumLines())
        return {};

    return layout;
}

void AlertLayout::fit (juce::AlertWindow& alert)
{
    const auto message = messageOf (alert);
    const auto text = messageText (alert);
    const auto balanced = frameworkLayout (alert, text, message);
    const auto frameworkTextBottom = textTop + (int) balanced.getHeight();

    // Wide enough for the message's longest own line, as far as the screen allows.
    auto width = alert.getWidth();

    // Only a message with its own line breaks is widened. The width grows to the unwrapped width
    // plus margins, capped at 70% of the parent, and is never reduced below the current width.
    if (message.containsAnyOf ("\r\n"))
    {
        juce::TextLayout natural;
        natural.createLayout (text, 10000.0f);
        const auto wanted = (int) std::ceil (natural.getWidth()) + 2 * (sideMargin + 1) + 2;
        width = juce::jlimit (width, juce::jmax (width, (int) ((float) alert.getParentWidth() * 0.7f)), wanted);
    }

    const auto ownLines = layoutOwnLines (alert, (float) (width - 2 * (sideMargin + 1)), balanced);
    // An empty ownLines has zero lines, so the framework's text bottom is kept.
    const auto textBottom = ownLines.getNumLines() > 0 ? textTop + (int) ownLines.getHeight() : frameworkTextBottom;

    juce::Array<juce::Component*> fields;
    juce::Array<juce::TextButton*> buttons;

    for (auto* child : alert.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.add (button);
        else if (isField (*child))
            fields.add (child);
    }

    // Without buttons the alert is left unchanged.
    if (buttons.isEmpty())
        return;

    // Fields keep their order and the framework's label space (a combo box's
    // caption is drawn above it), moved up by what the text no longer takes.
    const auto shift = frameworkTextBottom - textBottom - gapBelowText;
    auto contentBottom = textBottom;

    for (auto* field : fields)
    {
        // For example, with a framework text bottom of 120 and an own-lines bottom of 100, shift
        // is 16, so a field at y 150 moves to 134. At width 400 the field gets x 40 and width 320.
        field->setBounds (juce::roundToInt (width * 0.1f), field->getY() - shift, juce::roundToInt (width * 0.8f), fieldHeight);
        contentBottom = juce::jmax (contentBottom, field->getBottom());
    }

    // Without fields the buttons rise by exactly the height the text saved. With fields they sit
    // gapAboveButtons below the lowest field.
    const auto buttonTop = fields.isEmpty() ? buttons.getFirst()->getY() - (frameworkTextBottom - textBottom)
                                            : contentBottom + gapAboveButtons;
    // Starts at minus one spacer, so n buttons add n - 1 gaps.
    auto buttonsWidth = -buttonSpacer;

    for (auto* button : buttons)
        buttonsWidth += button->getWidth() + buttonSpacer;

    const auto height = fields.isEmpty() ? alert.getHeight() - (frameworkTextBottom - textBottom)
                                         : buttonTop + buttons.getFirst()->getHeight() + bottomMargin;
    // Resized about its centre so the alert stays where it is placed.
    alert.setBounds (alert.getBounds().withSizeKeepingCentre (width, height));

    // The row of buttons is centred horizontally in the new width.
    auto x = (width - buttonsWidth) / 2;

    for (auto* button : buttons)
    {
        button->setTopLeftPosition (x, buttonTop);
        x += button->getWidth() + buttonSpacer;
    }
}
} // namespace padkit::ui

/*
 * Checks that AlertLayout::fit sizes an AlertWindow so each line of its message fits between the
 * side margins, and where fit puts the text field and the buttons. Each case builds an alert under
 * padkit's look and feel, installed as the default. The cases are a two-line message with and
 * without a field, and a one-line message with one.
 */
#include "padkit/ui/AlertLayout.h"
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::AlertLayout;

// The title, a blank line and the message, each in the font the look and feel gives it.
juce::AttributedString titleAndMessage (const juce::AlertWindow& alert, const juce::String& message)
{
    auto& lf = alert.getLookAndFeel();
    juce::AttributedString text;
    text.append (alert.getName(), lf.getAlertWindowTitleFont());
    text.append ("\n\n" + message, lf.getAlertWindowMessageFont());
    return text;
}

// The German BPM prompt broke "nötig." onto a line of its own and left a gap
// above its buttons; a text-only alert must keep its layout but its lines too.
TEST (AlertLayout, KeepsTheMessagesOwnLinesWholeAndTheButtonsCloseToTheFields)
{
    padkit::LookAndFeel lf;
    test::ui::ScopedDefaultLookAndFeel installed{ lf };

    const auto twoLines = juce::String::fromUTF8 ("F\xc3\xbcr die Loop-Wiedergabe ist eine BPM-Angabe n\xc3\xb6tig.\r\nG\xc3\xbcltiger Bereich: 40,00\xe2\x80\x93"
                                                  "999,99.");
    struct Case
    {
        juce::String message;
        bool withField;
    };

    for (const auto& c : { Case{ twoLines, true }, Case{ twoLines, false }, Case{ "Select a drive.", true } })
    {
        SCOPED_TRACE (c.message + (c.withField ? " (field)" : ""));
        juce::AlertWindow alert (juce::String::fromUTF8 ("Bitte BPM eingeben."), c.message, juce::MessageBoxIconType::NoIcon);

        if (c.withField)
            alert.addTextEditor ("text", {});

        alert.addButton ("OK", 1);
        alert.addButton ("Abbrechen", 0);
        AlertLayout::fit (alert);

        // The width left for text: the alert's width less sideMargin + 1 on each side.
        const auto textWidth = (float) (alert.getWidth() - 2 * (AlertLayout::sideMargin + 1));
        const auto font = lf.getAlertWindowMessageFont();

        for (const auto& line : juce::StringArray::fromLines (c.message))
            EXPECT_LE (font.getStringWidthFloat (line), textWidth) << line;

        juce::TextLayout narrow;
        narrow.createLayout (titleAndMessage (alert, c.message), 40.0f);
        const auto ownLines = AlertLayout::layoutOwnLines (alert, textWidth, narrow);
        // A message with its own line break is laid out as four lines; a one-line message gets no
        // lines of its own.
        EXPECT_EQ (ownLines.getNumLines(), c.message.containsChar ('\n') ? 4 : 0);

        auto* ok = padkit::ui::DialogHelper::getAlertButton (alert, 0);
        auto* cancel = padkit::ui::DialogHelper::getAlertButton (alert, 1);
        ASSERT_TRUE (ok != nullptr && cancel != nullptr);
        // The buttons are centred as a pair: OK's distance from the left edge equals Cancel's
        // distance from the right.
        EXPECT_NEAR (ok->getX(), alert.getWidth() - cancel->getRight(), 1);

        if (auto* field = alert.getTextEditor ("text"))
        {
            if (ownLines.getNumLines() > 0)
            {
                // Own lines start at y = 40, and the field follows 4 px below them.
                EXPECT_EQ (field->getY(), 40 + (int) ownLines.getHeight() + 4);
            }

            EXPECT_EQ (ok->getY() - field->getBottom(), 22);
            EXPECT_EQ (alert.getHeight() - ok->getBottom(), 14);
            // The field is inset by a tenth of the width; on a 400 px alert, x = 40.
            EXPECT_EQ (field->getX(), juce::roundToInt (alert.getWidth() * 0.1f));
        }
    }
}
} // namespace

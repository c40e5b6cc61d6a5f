#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace padkit::ui
{
/** Tidies the framework's layout of an alert once its fields and buttons are in.

    The framework evens out the last two lines of the message, which breaks the
    long first line of a message that has line breaks of its own, and it keeps a
    label's height free above every field and more below it, which leaves a gap
    over the buttons. Here such a message keeps its own lines where the screen is
    wide enough, and the fields and buttons follow the text closely.

    Message thread only. */
class AlertLayout
{
public:
    AlertLayout() = delete;

    /** Widens, shortens and re-places the alert's children; call it after the
        last field and button were added and before the alert is shown. */
    static void fit (juce::AlertWindow& alert);

    /** The title and message laid out without the framework's balancing, in a
        text area of the given width; empty when the message has no line break
        of its own or when the balanced layout the framework made takes fewer lines. */
    static juce::TextLayout layoutOwnLines (const juce::AlertWindow& alert, float textWidth, const juce::TextLayout& balanced);

    /** The left and right margins of the message in an alert. */
    static constexpr int sideMargin = 15;

private:
    static juce::AttributedString messageText (const juce::AlertWindow& alert);
    static juce::String messageOf (const juce::AlertWindow& alert);
};
} // namespace padkit::ui

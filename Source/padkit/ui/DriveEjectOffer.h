#pragma once

#include "common/DriveEjector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace padkit::ui
{
/** The "Eject" button of an export's completion message and what it does:
    the drive is ejected on a thread of its own (it may flush for seconds)
    and the outcome, or the reason it failed, is shown. Where no ejector is
    available the button says so and does nothing.

    The ejector is UDisks2 unless a test put another in its place. Message
    thread, except isOffered(), which may block on the system bus. */
class DriveEjectOffer
{
public:
    /** Any thread: asks the ejector once, so that the button can say so. */
    static bool isAvailable();

    /** Adds the button to the alert: "Eject", or disabled and saying that
        ejecting is not available here. */
    static void addButton (juce::AlertWindow& alert, bool available);

    /** Ejects, then calls showResult with the text to show, on the message thread. */
    static void eject (const juce::File& mountPoint, std::function<void (const juce::String&)> showResult);

    static void setEjector (std::shared_ptr<common::DriveEjector> ejector);

    /** The modal result of the "Eject" button. */
    static constexpr int ejectResult = 3;

    DriveEjectOffer() = delete;
};
} // namespace padkit::ui

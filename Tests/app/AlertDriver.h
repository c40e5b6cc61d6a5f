#pragma once

#include "support/TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace test::app
{
/** Presses the alert's button of that text as a user would and waits until the
    alert's modal callbacks have run (the framework calls them from a posted
    message, after the alert has already left the modal state). Returns false
    when there is no such button or the callbacks did not run in time. */
inline bool pressAlertButton (juce::AlertWindow* alert, const juce::String& text, int timeoutMs = 5000)
{
    if (alert == nullptr || ! alert->isCurrentlyModal())
        return false;

    juce::Button* button = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
            button = b;

    if (button == nullptr)
        return false;

    // Callbacks run last-attached first, all from one message: once ours has
    // run, the alert's own have run too by the time the loop checks.
    auto finished = std::make_shared<bool> (false);
    juce::ModalComponentManager::getInstance()->attachCallback (alert, juce::ModalCallbackFunction::create ([finished] (int)
                                                                                                            { *finished = true; }));
    button->triggerClick();
    return test::pumpUntil ([finished]
                            { return *finished; },
                            timeoutMs)
           && (test::deliverPendingMessages(), true);
}
} // namespace test::app

/*
 * Ejects removable drives through one ejector shared by the whole process. The ejector is a
 * UDisks2 one created on first use, unless setEjector put another in place. The mutex guards it.
 * eject runs it on a thread of its own and posts the outcome text back to the message thread.
 */
#include "padkit/ui/DriveEjectOffer.h"

#include "common/UDisks2Ejector.h"

#include <mutex>

namespace padkit::ui
{
namespace
{
    // Guards currentEjector, since isAvailable may run on any thread while setEjector runs on
    // another.
    std::mutex ejectorLock;
    std::shared_ptr<common::DriveEjector> currentEjector;

    std::shared_ptr<common::DriveEjector> ejector()
    {
        const std::scoped_lock guard (ejectorLock);

        // After setEjector (nullptr) the next call creates the UDisks2 ejector again.
        if (currentEjector == nullptr)
            currentEjector = std::make_shared<common::UDisks2Ejector>();

        // A copy of the pointer goes out, so a running eject keeps its ejector alive even if
        // setEjector replaces it meanwhile.
        return currentEjector;
    }
} // namespace

void DriveEjectOffer::setEjector (std::shared_ptr<common::DriveEjector> newEjector)
{
    const std::scoped_lock guard (ejectorLock);
    currentEjector = std::move (newEjector);
}

bool DriveEjectOffer::isAvailable() { return ejector()->isAvailable(); }

void DriveEjectOffer::addButton (juce::AlertWindow& alert, bool available)
{
    // Both variants carry ejectResult; only the unavailable one is then found by its text and
    // disabled.
    alert.addButton (available ? TRANS ("Eject") : TRANS ("Eject (UDisks2 not available)"), ejectResult);

    // The last button added is the alert's last child button.
    if (! available)
        for (auto* child : alert.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == TRANS ("Eject (UDisks2 not available)"))
                button->setEnabled (false);
}

void DriveEjectOffer::eject (const juce::File& mountPoint, std::function<void (const juce::String&)> showResult)
{
    // The ejector is taken on the calling thread, when eject is called, and not when the worker
    // starts.
    juce::Thread::launch ([mountPoint, showResult = std::move (showResult), worker = ejector()]
                          {
                              const auto result = worker->eject (mountPoint);
                              const auto text = result.wasOk() ? TRANS ("The drive was ejected. You can remove it now.")
                                                               : TRANS ("The drive could not be ejected.") + "\n" + result.getErrorMessage();
                              // showResult runs on the message thread, with the text captured by
                              // value.
                              juce::MessageManager::callAsync ([showResult, text]
                                                               { showResult (text); }); });
}
} // namespace padkit::ui

/*
 * Queues status texts behind a lock and shows them one at a time in a single bubble over the
 * parent. add may run on any thread. It pushes under the lock, then checks whether the bubble is
 * idle and shows the front if so. On the message thread this happens at once; elsewhere it is
 * posted through callAsync with a weak reference. Every change the bubble broadcasts pops the
 * front and shows the next, so the queue's front is the message on display. show copies the front
 * under the lock and does all bubble work outside it.
 */
#include "padkit/ui/MessageManager.h"

namespace padkit::ui
{
MessageManager::MessageManager (juce::Component& parentIn)
    : bubble (std::make_unique<BubbleMessageComponent> (150))
    , parent (parentIn)
{
    // The bubble starts hidden and stays so until show puts a message into it.
    parent.addChildComponent (*bubble);
    bubble->addChangeListener (this);
}

MessageManager::~MessageManager()
{
    bubble->removeChangeListener (this);
    parent.removeChildComponent (bubble.get());
}

size_t MessageManager::getNumQueued() const
{
    const juce::ScopedLock sl (lock);
    return queue.size();
}

juce::StringArray MessageManager::getQueuedTexts() const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray texts;

    // std::queue cannot be iterated, so a copy is popped front first and the real queue is left
    // untouched.
    for (auto copy = queue; ! copy.empty(); copy.pop())
        texts.add (copy.front().text);

    return texts;
}

void MessageManager::add (const juce::String& text, MessageType type)
{
    {
        const juce::ScopedLock sl (lock);

        // Only the last queued entry is compared. "A","A" leaves one entry, but "A","B","A" leaves
        // three. While a lone message is on display, a repeat of it is dropped.
        if (! queue.empty() && queue.back().text == text && queue.back().type == type)
            return;

        // Only an exact CRLF triggers a split. fromTokens breaks on either character, and the
        // empty token between \r and \n is skipped. "Load failed\r\nFile missing" becomes two
        // entries marked isLine.
        if (text.contains ("\r\n"))
        {
            for (const auto& token : juce::StringArray::fromTokens (text, "\r\n", {}))
                if (token.isNotEmpty())
                    queue.push ({ token, true, type });
        }
        else
        {
            queue.push ({ text, false, type });
        }
    }

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        if (! bubble->isVisible())
            show();

        return;
    }

    // The bubble's state belongs to the message thread, so it is read there.
    juce::WeakReference<MessageManager> weakThis (this);
    // The weak reference turns the posted call into a no-op if the manager is destroyed before it
    // runs.
    juce::MessageManager::callAsync ([weakThis]
                                     {
        if (auto* self = weakThis.get())
            if (! self->bubble->isVisible())
                self->show(); });
}

void MessageManager::show()
{
    Message message;

    {
        const juce::ScopedLock sl (lock);

        // On an empty queue the bubble is left as it is.
        if (queue.empty())
            return;

        // Copied so the lock is released before any component call.
        message = queue.front();
    }

    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);

    const auto isError = message.type == MessageType::Error;
    // Errors get black text on red. Other types get white text on the parent look-and-feel's
    // tooltip colours.
    text.append (message.text, juce::Font (15.0f, juce::Font::bold), isError ? juce::Colours::black : juce::Colours::white);

    if (isError)
    {
        bubble->setColour (juce::TooltipWindow::backgroundColourId, juce::Colours::red);
        bubble->setColour (juce::TooltipWindow::outlineColourId, juce::Colours::red);
    }
    else
    {
        auto& lf = parent.getLookAndFeel();
        bubble->setColour (juce::TooltipWindow::backgroundColourId, lf.findColour (juce::TooltipWindow::backgroundColourId));
        bubble->setColour (juce::TooltipWindow::outlineColourId, lf.findColour (juce::TooltipWindow::outlineColourId));
    }

    bubble->setAlwaysOnTop (true);
    // Split lines stay up for lineDurationMs (2000), whole messages for messageDurationMs (3000).
    bubble->showAt (parent.getLocalBounds(), text, message.isLine ? lineDurationMs : messageDurationMs, false, false);
}

void MessageManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != bubble.get())
        return;

    {
        const juce::ScopedLock sl (lock);

        // This pops the message that was on display. The empty check covers a change broadcast
        // with nothing queued; show then returns without touching the bubble.
        if (! queue.empty())
            queue.pop();
    }

    show();
}
} // namespace padkit::ui

#pragma once

#include "padkit/ui/BubbleMessageComponent.h"
#include "padkit/ui/MessageType.h"

#include <queue>

namespace padkit::ui
{
/** The queue of error and warning messages, shown one after the other in a
    single bubble over the parent. Messages may be added from any thread. */
class MessageManager : public juce::ChangeListener
{
public:
    struct Message
    {
        juce::String text;
        bool isLine = false; // one line of a message that was split
        MessageType type = MessageType::Error;
    };

    explicit MessageManager (juce::Component& parent);
    ~MessageManager() override;

    /** Queues a message, dropping it when it repeats the last queued one. */
    void add (const juce::String& text, MessageType type);

    /** Puts the front message into the bubble; message thread only. */
    void show();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    BubbleMessageComponent& getBubble() noexcept { return *bubble; }
    size_t getNumQueued() const;

    /** The texts waiting or on display, the one on display first. */
    juce::StringArray getQueuedTexts() const;

    static constexpr int messageDurationMs = 3000;
    static constexpr int lineDurationMs = 2000;

private:
    std::queue<Message> queue;
    std::unique_ptr<BubbleMessageComponent> bubble;
    juce::Component& parent;
    juce::CriticalSection lock;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MessageManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageManager)
};
} // namespace padkit::ui

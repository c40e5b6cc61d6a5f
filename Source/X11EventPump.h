#pragma once

#include <juce_events/juce_events.h>

/** Makes the framework handle X events that Xlib has already read.

    The framework looks for X events only when the X connection's socket
    becomes readable. Any call that waits for the X server's reply (a timer
    asking where the pointer is, a window property) first reads every event
    that has arrived into Xlib's own queue, where nothing looks at it until
    the socket has something new: a file manager's drop then waits for the
    next pointer motion to finish, and so does a menu that was clicked open.
    Now and then this sends out what Xlib still holds and, when events wait
    in the queue, sends the application's own window a message that the
    framework ignores but that wakes it, so it empties the queue.

    Message thread only. */
class X11EventPump : private juce::Timer
{
public:
    X11EventPump();
    ~X11EventPump() override;

    static constexpr int intervalMs = 20;

    /** How often events were found waiting (for tests and diagnosis). */
    int getNumWakeUps() const noexcept { return wakeUps; }

private:
    unsigned long wakeAtom = 0;
    int wakeUps = 0;

    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11EventPump)
};

// The framework's X11 declarations (the display, Xlib through the framework's
// own loaded symbols) are only visible with this set before its header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "X11EventPump.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Does nothing until a display and a window exist, and on other platforms does nothing at all; the
// wake message goes to the first peer's window.
X11EventPump::X11EventPump()
{
    startTimer (intervalMs);
}

X11EventPump::~X11EventPump()
{
    stopTimer();
}

void X11EventPump::timerCallback()
{
#if JUCE_LINUX
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    auto* peer = juce::ComponentPeer::getNumPeers() > 0 ? juce::ComponentPeer::getPeer (0) : nullptr;

    if (display == nullptr || peer == nullptr)
        return;

    auto* x11 = juce::X11Symbols::getInstance();
    // Every Xlib call below runs under the framework's X lock.
    const juce::XWindowSystemUtilities::ScopedXLock xLock;

    // Interned on the first tick that finds a display, then kept; 0 means not yet asked for.
    if (wakeAtom == 0)
        wakeAtom = x11->xInternAtom (display, "_ZENTO_WAKE", False);

    // QueuedAlready only counts what Xlib already holds, so this check neither reads the socket
    // nor flushes.
    if (x11->xEventsQueued (display, QueuedAlready) > 0)
    {
        XEvent wake{};
        wake.xclient.type = ClientMessage;
        wake.xclient.display = display;
        wake.xclient.window = (::Window) peer->getNativeHandle();
        wake.xclient.message_type = (Atom) wakeAtom;
        wake.xclient.format = 32;
        // The server sends the message back over the connection, so the socket becomes readable
        // and the framework empties the whole queue.
        x11->xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
        ++wakeUps;
    }

    // Flushes on every tick, including those with nothing waiting, so that requests Xlib has
    // buffered reach the server.
    x11->xFlush (display);
#endif
}

#pragma once

#include <juce_core/juce_core.h>

namespace test
{
/** The test program's X error handler. Xlib's default one ends the process on
    any error, and the framework installs its tolerant handler only in a real
    application; a test that opens and closes many windows then dies when the
    window manager destroys a frame the framework still asks about.

    Each error is recorded with the name of the test that was running and
    written to the test's output. An error about a window or drawable that no
    longer exists is the race just described and does not fail the test; any
    other error (a bad value, a bad request) is the test's own and fails it. */
class XErrorRecorder
{
public:
    /** Initialises Xlib's threads (as the framework does in an application)
        and installs the handler; call before the framework opens the display. */
    static void install();

    /** The errors recorded so far, one line each: test name, error, request. */
    static juce::StringArray getErrors();
};
} // namespace test

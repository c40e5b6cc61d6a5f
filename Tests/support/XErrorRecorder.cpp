#include "support/XErrorRecorder.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace test
{
namespace
{
    juce::CriticalSection& errorLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::StringArray& recordedErrors()
    {
        static juce::StringArray errors;
        return errors;
    }

    juce::String runningTestName()
    {
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            return juce::String (info->test_suite_name()) + "." + info->name();

        return "(between tests)";
    }

    int recordError (Display* display, XErrorEvent* event)
    {
        char text[128] = {};
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));

        const auto line = runningTestName() + ": X error " + juce::String (text) + " (request " + juce::String ((int) event->request_code)
                          + ", resource 0x" + juce::String::toHexString ((juce::int64) event->resourceid) + ")";
        {
            const juce::ScopedLock sl (errorLock());
            recordedErrors().add (line);
        }

        // A window the window manager has just destroyed or not yet mapped,
        // or a restack of two top-level windows while it re-parents one of
        // them (the framework's toBehind for stacked modal windows): a race,
        // not the test's doing.
        const auto windowGone = event->error_code == BadWindow || event->error_code == BadDrawable
                                || (event->error_code == BadMatch && event->request_code == X_SetInputFocus)
                                || (event->error_code == BadMatch && event->request_code == X_ConfigureWindow);

        if (windowGone || ::testing::UnitTest::GetInstance()->current_test_info() == nullptr)
            std::fprintf (stderr, "%s (tolerated)\n", line.toRawUTF8());
        else
            ADD_FAILURE() << line;

        return 0;
    }
} // namespace

void XErrorRecorder::install()
{
    XInitThreads();
    XSetErrorHandler (recordError);
}

juce::StringArray XErrorRecorder::getErrors()
{
    const juce::ScopedLock sl (errorLock());
    return recordedErrors();
}
} // namespace test

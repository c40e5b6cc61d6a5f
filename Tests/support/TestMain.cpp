#include "common/ThreadRules.h"
#include "support/TestHelpers.h"
#include "support/XErrorRecorder.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

// Every test runs with the framework's message loop initialised, as in the
// application, and fails when its code breaks a thread rule.
int main (int argc, char** argv)
{
    // A helper process that some tests start and kill.
    if (argc == 3 && std::string (argv[1]) == "--hold-project-lock")
        return test::holdProjectLockUntilKilled (juce::File (argv[2]));

    ::testing::InitGoogleTest (&argc, argv);

    // Results must not depend on who runs the tests: fixtures that test
    // languages set their own.
    setenv ("LANG", "C.UTF-8", 1);
    setenv ("LC_ALL", "C.UTF-8", 1);
    unsetenv ("LANGUAGE");

    // Before the framework opens the display, as a real application does.
    test::XErrorRecorder::install();

    juce::ScopedJuceInitialiser_GUI juce;
    common::ThreadRules::setViolationHandler ([] (const char* file, int line)
                                              { ADD_FAILURE_AT (file, line) << "called off the message thread"; });
    return RUN_ALL_TESTS();
}

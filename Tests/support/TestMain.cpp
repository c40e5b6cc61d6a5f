#include "common/ThreadRules.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs with the framework's message loop initialised, as in the
// application, and fails when its code breaks a thread rule.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    common::ThreadRules::setViolationHandler ([] (const char* file, int line)
                                              { ADD_FAILURE_AT (file, line) << "called off the message thread"; });
    return RUN_ALL_TESTS();
}

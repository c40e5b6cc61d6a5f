#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test runs with the framework's message loop initialised, as in the application.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}

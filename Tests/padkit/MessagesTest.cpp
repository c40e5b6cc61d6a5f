/*
 * Tests the error-message path: MessageResolver turns error codes and data-set failure texts into
 * localised text, ScopedErrorSender sends only the last code it was given when it leaves scope,
 * and MessageManager queues texts for a bubble shown over a host component. The MessageManager
 * tests move time with a manual clock, then pump the message loop so the bubble's timed changes
 * arrive in order.
 */
#include "common/ClockTimer.h"
#include "padkit/service/MessageResolver.h"
#include "padkit/service/ScopedErrorSender.h"
#include "padkit/ui/MessageManager.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using padkit::service::ErrorCode;
using padkit::service::MessageResolver;
using padkit::ui::MessageType;

namespace
{
// Keeps each code and type it receives and ignores the text, so a test can count the sends and
// check them.
struct RecordingSender : padkit::service::ISendErrorMessage
{
    std::vector<std::pair<ErrorCode, MessageType>> sent;
    void sendErrorMessage (ErrorCode code, MessageType type, const juce::String&) override { sent.emplace_back (code, type); }
};

// Installs localised strings for one scope and clears them again on destruction, so later tests
// see no translation.
struct ScopedMappings
{
    explicit ScopedMappings (const juce::String& text)
    {
        // The second argument makes key lookups ignore case, and JUCE takes ownership of the new
        // object.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (text, true));
    }
    ~ScopedMappings() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};
} // namespace

TEST (MessageResolver, TextsFollowTheLanguageAndUnknownCodesAreEmpty)
{
    MessageResolver resolver;
    EXPECT_TRUE (resolver.getErrorMessage (ErrorCode::BankTooLong).isEmpty()) << "empty before the first language change";

    resolver.onLanguageChanged();
    EXPECT_EQ (resolver.getErrorMessage (ErrorCode::AudioTooShort), "Audio file is too short. Please select a file that is at least 10 ms long.");
    EXPECT_EQ (resolver.getErrorMessage (ErrorCode::None), "");
    // A code just past the last one and a negative code both fall outside the known codes, so each
    // gives empty text.
    EXPECT_EQ (resolver.getErrorMessage ((ErrorCode) ((int) padkit::service::lastErrorCode + 1)), "");
    EXPECT_EQ (resolver.getErrorMessage ((ErrorCode) -1), "");

    ScopedMappings german ("language: German\n\"An error has occurred.\" = \"Ein Fehler ist aufgetreten.\"\n");
    // Texts are looked up again only on onLanguageChanged, so the German mapping takes effect only
    // after this call.
    resolver.onLanguageChanged();
    EXPECT_EQ (resolver.getErrorMessage (ErrorCode::Unspecified), "Ein Fehler ist aufgetreten.");
}

TEST (MessageResolver, DataSetFailureTextsMapToCodes)
{
    // "cancelled" maps to None, so there is nothing to report, and an unknown text such as "disk
    // on fire" falls back to Unspecified.
    const std::pair<const char*, ErrorCode> cases[] = {
        { "cancelled", ErrorCode::None },
        { "unspecified", ErrorCode::Unspecified },
        { "copy", ErrorCode::CopyFailed },
        { "notfound", ErrorCode::FileMissing },
        { "invalidformat", ErrorCode::UnsupportedFormat },
        { "unsafedrive", ErrorCode::UnsafeDrive },
        { "disk on fire", ErrorCode::Unspecified },
    };

    for (const auto& [text, code] : cases)
        EXPECT_EQ (MessageResolver::errorCodeForDataSetFailure (text), code) << text;
}

TEST (ScopedErrorSender, SendsOnlyTheLastCodeAndNothingForNone)
{
    RecordingSender target;
    {
        // A sender that is never given a code sends nothing when it is destroyed.
        padkit::service::ScopedErrorSender sender (target);
    }
    EXPECT_TRUE (target.sent.empty());

    {
        padkit::service::ScopedErrorSender sender (target);
        sender.setCode (ErrorCode::FileMissing);
        // The second setCode replaces the first, so destruction sends one message, BankTooLong,
        // with the type Error.
        sender.setCode (ErrorCode::BankTooLong);
    }
    ASSERT_EQ (target.sent.size(), 1u);
    EXPECT_EQ (target.sent[0].first, ErrorCode::BankTooLong);
    EXPECT_EQ (target.sent[0].second, MessageType::Error);
}

//==============================================================================
struct MessageManagerTest : ::testing::Test
{
    common::ClockTimer::ManualClock clock; // before the bubble, whose timer takes it
    juce::Component host;
    padkit::ui::MessageManager manager{ host };

    // Gives the host a size, so the bubble's bounds can be compared with the host's local bounds.
    void SetUp() override { host.setBounds (0, 0, 800, 20); }

    bool bubbleVisible() { return manager.getBubble().isVisible(); }
    juce::Colour bubbleBackground() { return manager.getBubble().findColour (juce::TooltipWindow::backgroundColourId); }

    /** Moves the clock on, then lets the bubble's change message arrive. */
    void advance (int milliseconds)
    {
        clock.advance (milliseconds);
        // Gives queued messages about ten milliseconds to run, so the bubble reacts to the new
        // clock time.
        test::pumpFor (10);
    }
};

TEST_F (MessageManagerTest, RepeatsWhileShownAreDroppedAndErrorsAreRed)
{
    manager.add ("Failed to copy file.", MessageType::Error);
    // This identical add comes while the first copy is still shown, so it is dropped and only one
    // stays queued.
    manager.add ("Failed to copy file.", MessageType::Error);
    EXPECT_TRUE (bubbleVisible());
    EXPECT_EQ (manager.getNumQueued(), 1u);
    EXPECT_EQ (bubbleBackground(), juce::Colours::red);
    EXPECT_EQ (manager.getBubble().getBounds(), host.getLocalBounds());

    manager.add ("Failed to copy file.", MessageType::Warning); // a different type is not a repeat
    EXPECT_EQ (manager.getNumQueued(), 2u);
}

TEST_F (MessageManagerTest, SplitLinesAreShownForTwoSecondsEachInOrder)
{
    // "\r\n" splits the text into two queued messages of two seconds each, while the lone "\n" at
    // 139 keeps a single message that lasts three seconds.
    manager.add ("first line\r\nsecond line", MessageType::Warning);
    EXPECT_EQ (manager.getNumQueued(), 2u);
    EXPECT_NE (bubbleBackground(), juce::Colours::red);

    advance (1999);
    EXPECT_EQ (manager.getNumQueued(), 2u) << "the first line is still up just before 2 s";
    // This reaches exactly 2000 ms, so the first line expires and the queue drops to the second
    // line.
    advance (1);
    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return manager.getNumQueued() == 1u; }));
    EXPECT_TRUE (bubbleVisible()) << "the second line follows at once";

    advance (1999);
    EXPECT_TRUE (bubbleVisible());
    EXPECT_EQ (manager.getNumQueued(), 1u);
    advance (1);
    EXPECT_FALSE (bubbleVisible());
    EXPECT_TRUE (test::pumpUntil ([&]
                                  { return manager.getNumQueued() == 0u; }));
}

TEST_F (MessageManagerTest, SingleLineFeedIsOneMessageOfThreeSeconds)
{
    manager.add ("one\nmessage", MessageType::Error);
    EXPECT_EQ (manager.getNumQueued(), 1u);
    advance (2999);
    EXPECT_TRUE (bubbleVisible());
    advance (1);
    EXPECT_FALSE (bubbleVisible());
}

TEST_F (MessageManagerTest, WorkerThreadMessagesAreShownByTheMessageThread)
{
    std::atomic<bool> added{ false };
    // The add runs on a thread that is not the message thread, and the pump loop below shows the
    // bubble is still made visible there.
    juce::Thread::launch ([&]
                          {
        manager.add ("from a worker", MessageType::Error);
        added = true; });

    ASSERT_TRUE (test::pumpUntil ([&]
                                  { return added.load() && bubbleVisible(); }));
    EXPECT_EQ (manager.getNumQueued(), 1u);
}

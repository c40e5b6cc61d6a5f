// The spotlight overlay: guide sequences advanced by clicks, the pass-through
// highlight of a drop target, registration rules and following the parent.

#include "padkit/ui/Spotlight.h"
#include "padkit/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using padkit::ui::Spotlight;

// The editor is 800x600 with a panel at x 400. It holds four 80x30 controls at y 100, each
// registered under a name with message "Step n" and a left bubble. The shared Spotlight is added
// to the editor as a hidden child.
struct SpotlightFixture : ::testing::Test
{
    padkit::LookAndFeel lf;
    test::ui::ScopedDefaultLookAndFeel installed{ lf };
    juce::Component editor, panel;
    std::array<juce::Component, 4> controls;
    Spotlight* spotlight = nullptr;
    // Counts runs of the completion callback.
    int closed = 0;

    void SetUp() override
    {
        editor.setBounds (0, 0, 800, 600);
        editor.setVisible (true);
        panel.setBounds (400, 0, 400, 350);
        editor.addAndMakeVisible (panel);

        for (size_t i = 0; i < controls.size(); ++i)
        {
            // x = 20 + 90 * i gives 20, 110, 200 and 290 inside the panel.
            controls[i].setBounds (20 + 90 * (int) i, 100, 80, 30);
            panel.addAndMakeVisible (controls[i]);
        }

        spotlight = Spotlight::getInstance();
        editor.addChildComponent (spotlight);

        const char* names[] = { "one", "two", "three", "four" };
        for (size_t i = 0; i < controls.size(); ++i)
            spotlight->addClipArea (names[i], &controls[i], true, juce::String ("Step ") + juce::String ((int) i + 1), juce::BubbleComponent::left);
    }

    // Removed from the editor before deleteInstance, so the editor never holds a pointer to a
    // deleted child.
    void TearDown() override
    {
        editor.removeChildComponent (spotlight);
        Spotlight::deleteInstance();
    }

    // Finds the topmost component at an editor point, converts the point to its coordinates and
    // sends only mouseUp. That is the event the overlay advances on.
    void click (juce::Point<int> where)
    {
        auto* target = editor.getComponentAt (where);
        ASSERT_NE (target, nullptr);
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto local = target->getLocalPoint (&editor, where).toFloat();
        const auto time = juce::Time::getCurrentTime();
        const juce::MouseEvent e (source, local, juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, target, target, time, local, time, 1, false);
        target->mouseUp (e);
    }

    // For control 0: x = 400 + 20 + 40 = 460, y = 100 + 15 = 115.
    juce::Point<int> centreOf (juce::Component& c) { return editor.getLocalArea (&c, c.getLocalBounds()).getCentre(); }
};

TEST_F (SpotlightFixture, EveryClickAdvancesTheGuideAndTheLastOneHidesItAndRunsTheCompletion)
{
    // The completion runs once, after the fourth click.
    spotlight->setClipAreaAndVisible ({ "one", "two", "three", "four" }, [this]
                                      { ++closed; });
    EXPECT_TRUE (spotlight->isVisible());
    EXPECT_EQ (spotlight->getBounds(), editor.getLocalBounds());

    for (int step = 0; step < 4; ++step)
    {
        auto& control = controls[(size_t) step];
        ASSERT_EQ (spotlight->getCurrentIndex(), step);
        EXPECT_EQ (spotlight->getClipBounds(), editor.getLocalArea (&control, control.getLocalBounds()));
        EXPECT_EQ (spotlight->getMessage(), "Step " + juce::String (step + 1));
        EXPECT_TRUE (spotlight->getBubble().isVisible());

        // The overlay takes the click even on the highlighted control.
        EXPECT_EQ (editor.getComponentAt (centreOf (control)), spotlight);
        EXPECT_EQ (closed, 0);
        // Even steps click the highlighted control and odd steps click the far corner; both
        // advance.
        click (step % 2 == 0 ? centreOf (control) : juce::Point<int> (5, 5));
    }

    // After the last step the state is back to rest: index -1, empty clip, clicks ignored, every
    // placement allowed.
    EXPECT_FALSE (spotlight->isVisible());
    EXPECT_EQ (spotlight->getCurrentIndex(), -1);
    EXPECT_EQ (closed, 1);
    EXPECT_TRUE (spotlight->getClipBounds().isEmpty());
    EXPECT_TRUE (spotlight->isIgnoresMouseClicks());
    EXPECT_EQ (spotlight->getPlacement(), Spotlight::allPlacements);
}

TEST_F (SpotlightFixture, DimsAllButTheHighlightedControl)
{
    spotlight->setClipAreaAndVisible ({ "two" }, nullptr);
    const auto image = test::ui::render (editor);
    const auto inside = centreOf (controls[1]);

    // The editor paints nothing, so alpha here comes only from the overlay: zero inside the hole,
    // about 0.3 elsewhere.
    EXPECT_EQ (image.getPixelAt (inside.x, inside.y).getAlpha(), 0);
    EXPECT_NEAR (image.getPixelAt (5, 590).getFloatAlpha(), 0.3f, 0.02f);
}

TEST_F (SpotlightFixture, DropHighlightLetsTheTargetTakeTheDropAndHidesWithoutCompletion)
{
    // Registered with false as third argument. Unlike the guide steps, the control inside lets
    // clicks through.
    spotlight->addClipArea (Spotlight::slotViewArea, &panel, false, {}, Spotlight::allPlacements);
    Spotlight::showDropHighlight (Spotlight::slotViewArea);

    EXPECT_TRUE (spotlight->isVisible());
    EXPECT_FALSE (spotlight->getBubble().isVisible());
    // Inside the panel the control takes the point; at (100, 100), outside it, the overlay does.
    EXPECT_EQ (editor.getComponentAt (centreOf (controls[2])), &controls[2]);
    EXPECT_EQ (editor.getComponentAt (juce::Point<int> (100, 100)), spotlight);

    Spotlight::hideDropHighlight();
    EXPECT_FALSE (spotlight->isVisible());

    // Hidden from outside, it stays hidden through a resize of the editor.
    editor.setSize (900, 650);
    EXPECT_FALSE (spotlight->isVisible());
    EXPECT_EQ (spotlight->getBounds(), editor.getLocalBounds());
}

TEST_F (SpotlightFixture, TheFirstRegistrationOfANameStays)
{
    // A second registration under "one" is ignored. Its control, message, click handling and
    // placement all stay those of the first.
    spotlight->addClipArea ("one", &controls[3], false, "Other", juce::BubbleComponent::above);
    spotlight->setClipAreaAndVisible ({ "one" }, nullptr);

    EXPECT_EQ (spotlight->getClipBounds(), editor.getLocalArea (&controls[0], controls[0].getLocalBounds()));
    EXPECT_EQ (spotlight->getMessage(), "Step 1");
    EXPECT_TRUE (spotlight->isIgnoresMouseClicks());
    EXPECT_EQ (spotlight->getPlacement(), (int) juce::BubbleComponent::left);
}

TEST_F (SpotlightFixture, UnregisteredNamesAreSkippedAndAloneShowNothing)
{
    // With no registered name nothing is shown, and the completion does not run.
    spotlight->setClipAreaAndVisible ({ "nope", "never" }, [this]
                                      { ++closed; });
    EXPECT_FALSE (spotlight->isVisible());
    EXPECT_EQ (closed, 0);

    spotlight->setClipAreaAndVisible ({ "nope", "three" }, nullptr);
    EXPECT_TRUE (spotlight->isVisible());
    EXPECT_EQ (spotlight->getMessage(), "Step 3");
}

TEST_F (SpotlightFixture, ResizingTheEditorKeepsItCoveredAndMovesTheBubbleWithTheControl)
{
    spotlight->setClipAreaAndVisible ({ "four" }, nullptr);
    const auto bubbleBefore = spotlight->getBubble().getBounds();

    // As in the editor, its own layout runs before its listeners hear of the resize.
    panel.setBounds (600, 0, 400, 350);
    editor.setSize (1000, 700);

    EXPECT_EQ (spotlight->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (spotlight->getClipBounds(), editor.getLocalArea (&controls[3], controls[3].getLocalBounds()));
    EXPECT_EQ (spotlight->getBubble().getX() - bubbleBefore.getX(), 200);
    EXPECT_TRUE (spotlight->isVisible());
}

TEST_F (SpotlightFixture, AControlThatIsGoneLeavesEverythingDimmed)
{
    auto extra = std::make_unique<juce::Component>();
    extra->setBounds (10, 10, 50, 50);
    panel.addAndMakeVisible (*extra);
    spotlight->addClipArea ("extra", extra.get(), true, {}, Spotlight::allPlacements);
    // The control is destroyed after registration.
    extra.reset();

    spotlight->setClipAreaAndVisible ({ "extra" }, nullptr);
    EXPECT_TRUE (spotlight->isVisible());
    EXPECT_TRUE (spotlight->getClipBounds().isEmpty());
    // With the control gone the clip is empty. The whole editor stays dimmed and the overlay takes
    // every click, as at (30, 30).
    EXPECT_EQ (editor.getComponentAt (juce::Point<int> (30, 30)), spotlight);
}
} // namespace

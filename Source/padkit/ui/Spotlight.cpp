/*
 * Keeps a singleton overlay with a map of named steps and a sequence of names, where current
 * indexes the running step. show moves to a step and shows the bubble beside the step's control;
 * an index past the end hides everything and runs onClose. paint dims all but the control's
 * rectangle, and hitTest lets clicks reach that control when the step allows it. Any click the
 * overlay itself takes advances the sequence. A component listener on the parent keeps the overlay
 * covering it.
 */
#include "padkit/ui/Spotlight.h"

#include "common/ThreadRules.h"

namespace padkit::ui
{
JUCE_IMPLEMENT_SINGLETON (Spotlight)

Spotlight::Spotlight()
{
    setName ("spotlight");

    // Clicks on the bubble belong to the overlay, so they advance the guide too.
    bubble.setInterceptsMouseClicks (false, false);
    // Added hidden; show places it with showAt.
    addChildComponent (bubble);
}

Spotlight::~Spotlight()
{
    if (parent != nullptr)
        parent->removeComponentListener (this);

    // Lets getInstanceWithoutCreating return null once the overlay is gone, so the static drag
    // helpers do nothing.
    clearSingletonInstance();
}

void Spotlight::addClipArea (const juce::String& name, juce::Component* component, bool ignoresMouseClicks, const juce::String& message, int placement)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    // emplace leaves an existing key untouched, so the first registration of a name wins.
    steps.emplace (name, Step{ component, ignoresMouseClicks, message, placement });
}

void Spotlight::setClipAreaAndVisible (const juce::StringArray& names, std::function<void()> onCloseToUse)
{
    ZENTO_ASSERT_MESSAGE_THREAD;
    // A new sequence replaces any running one; names without a registered step are dropped here.
    sequence.clear();

    for (const auto& name : names)
        if (steps.find (name) != steps.end())
            sequence.add (name);

    onClose = std::move (onCloseToUse);

    if (! sequence.isEmpty())
        show (0);
}

void Spotlight::show (int index)
{
    ZENTO_ASSERT_MESSAGE_THREAD;

    // With three steps, clicks move through indices 1 and 2, and the click on step 2 asks for 3,
    // which ends the sequence.
    if (index < 0 || index >= sequence.size())
    {
        current = -1;
        setVisible (false);
        bubble.setVisible (false);

        if (onClose != nullptr)
            onClose();

        repaint();
        return;
    }

    current = index;
    setVisible (true);
    // Raised above its siblings without taking keyboard focus.
    toFront (false);

    const auto message = getMessage();

    if (message.isEmpty())
    {
        bubble.setVisible (false);
    }
    else
    {
        juce::AttributedString text;
        // Messages pass through TRANS, so registered texts act as translation keys.
        text.append (TRANS (message), juce::Font (15.0f, juce::Font::bold), juce::Colours::white);
        text.setJustification (juce::Justification::centred);

        bubble.setColour (juce::BubbleComponent::backgroundColourId, findColour (juce::TooltipWindow::backgroundColourId));
        bubble.setColour (juce::BubbleComponent::outlineColourId, findColour (juce::TooltipWindow::outlineColourId));
        bubble.setAllowedPlacement (getPlacement());
        // A zero time keeps the bubble up until the step changes, and the two false flags keep a
        // click from removing it and keep it from deleting itself.
        bubble.showAt (getClipBounds(), text, 0, false, false);
    }

    repaint();
}

const Spotlight::Step* Spotlight::getCurrentStep() const
{
    // Covers both current == -1 and a sequence shorter than current.
    if (! juce::isPositiveAndBelow (current, sequence.size()))
        return nullptr;

    const auto found = steps.find (sequence[current]);
    return found != steps.end() ? &found->second : nullptr;
}

juce::Rectangle<int> Spotlight::getClipBounds() const
{
    const auto* step = getCurrentStep();

    // If the control was deleted or sits outside the parent, the result is empty, so paint dims
    // everything and hitTest takes every click.
    if (step == nullptr || step->component == nullptr || parent == nullptr || ! parent->isParentOf (step->component))
        return {};

    return getLocalArea (step->component, step->component->getLocalBounds());
}

bool Spotlight::isIgnoresMouseClicks() const
{
    const auto* step = getCurrentStep();
    // Without a step, the overlay takes clicks itself.
    return step == nullptr || step->ignoresMouseClicks;
}

juce::String Spotlight::getMessage() const
{
    const auto* step = getCurrentStep();
    return step != nullptr ? step->message : juce::String();
}

int Spotlight::getPlacement() const
{
    const auto* step = getCurrentStep();
    return step != nullptr ? step->placement : allPlacements;
}

void Spotlight::showDropHighlight (const juce::String& name)
{
    // Never creates the overlay. With no completion, ending this one-step sequence runs nothing.
    if (auto* spotlight = getInstanceWithoutCreating())
        spotlight->setClipAreaAndVisible ({ name }, nullptr);
}

void Spotlight::hideDropHighlight()
{
    // Only hides: current and the sequence stay, and resized skips re-showing an invisible
    // overlay.
    if (auto* spotlight = getInstanceWithoutCreating())
        spotlight->setVisible (false);
}

//==============================================================================
void Spotlight::paint (juce::Graphics& g)
{
    const auto clip = getClipBounds();

    // The excluded rectangle is left undimmed; the rest gets 30% black.
    if (! clip.isEmpty())
        g.excludeClipRegion (clip);

    g.fillAll (juce::Colours::black.withAlpha (0.3f));
}

void Spotlight::resized()
{
    // The bubble follows the highlighted control. An overlay hidden from
    // outside (the end of a drag) stays hidden when the editor is resized.
    if (current >= 0 && isVisible())
        show (current);
}

bool Spotlight::hitTest (int x, int y)
{
    const auto clip = getClipBounds();

    // Returning false lets the click fall through to the control under the overlay.
    if (! clip.isEmpty() && clip.contains (x, y))
        return isIgnoresMouseClicks();

    return true;
}

void Spotlight::mouseUp (const juce::MouseEvent&)
{
    show (current + 1);
}

void Spotlight::parentHierarchyChanged()
{
    auto* newParent = getParentComponent();

    if (newParent == parent.getComponent())
        return;

    // The listener moves with the parent so componentMovedOrResized follows only the current one.
    if (parent != nullptr)
        parent->removeComponentListener (this);

    parent = newParent;

    if (parent != nullptr)
    {
        parent->addComponentListener (this);
        coverParent();
    }
}

void Spotlight::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == parent.getComponent())
        coverParent();
}

void Spotlight::coverParent()
{
    if (parent != nullptr)
        setBounds (parent->getLocalBounds());
}
} // namespace padkit::ui

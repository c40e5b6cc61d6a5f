#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <map>

namespace padkit::ui
{
/** A translucent overlay over the whole editor that dims everything but one
    control, optionally with a speech bubble beside it.

    Clients register named steps once (addClipArea) and then run a sequence of
    them (setClipAreaAndVisible): every click the overlay takes shows the next
    step, and after the last one the overlay hides and calls the sequence's
    completion. A step that lets clicks through (ignoresMouseClicks false) keeps
    its control usable, which is how a drag from the sample browser is shown
    its only target (showDropHighlight).

    One instance for the process; the editor root adds it as a hidden child and
    it then follows that parent's size. Message thread only. */
class Spotlight : public juce::Component,
                  public juce::ComponentListener
{
public:
    struct Step
    {
        juce::Component::SafePointer<juce::Component> component;
        bool ignoresMouseClicks = true;
        juce::String message;
        int placement = allPlacements;
    };

    static constexpr int allPlacements = juce::BubbleComponent::above | juce::BubbleComponent::below
                                         | juce::BubbleComponent::left | juce::BubbleComponent::right;

    /** The editor root registers the slot view under this name. */
    static constexpr const char* slotViewArea = "slotView";

    Spotlight();
    ~Spotlight() override;

    /** Registers a step; a name registered before keeps its first step. */
    void addClipArea (const juce::String& name, juce::Component* component, bool ignoresMouseClicks, const juce::String& message, int placement);

    /** Runs the registered steps among names, in order; unregistered names are
        skipped, and without any registered one nothing happens. onClose runs
        when the sequence has gone past its last step. */
    void setClipAreaAndVisible (const juce::StringArray& names, std::function<void()> onClose);

    /** Shows step index of the running sequence, or ends the sequence. */
    void show (int index);

    /** The highlighted control in the overlay's coordinates; empty when the
        control is gone or lies outside the overlay's parent. */
    juce::Rectangle<int> getClipBounds() const;
    bool isIgnoresMouseClicks() const;
    juce::String getMessage() const;
    int getPlacement() const;

    int getCurrentIndex() const noexcept { return current; }
    const juce::BubbleMessageComponent& getBubble() const noexcept { return bubble; }

    /** Highlights the named area while something is dragged onto it, if the
        overlay exists; the area stays usable, so the drop reaches it. */
    static void showDropHighlight (const juce::String& name);

    /** Hides the overlay at the end of a drag, if it exists, without running
        any completion. */
    static void hideDropHighlight();

    void paint (juce::Graphics&) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    JUCE_DECLARE_SINGLETON (Spotlight, false)

private:
    const Step* getCurrentStep() const;
    void coverParent();

    juce::Component::SafePointer<juce::Component> parent;
    juce::BubbleMessageComponent bubble{ 150 };
    std::map<juce::String, Step> steps;
    juce::StringArray sequence;
    std::function<void()> onClose;
    int current = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Spotlight)
};
} // namespace padkit::ui

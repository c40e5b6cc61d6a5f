#pragma once

#include "common/LocaleObserver.h"
#include "preferences/PreferencesSection.h"
#include "preferences/PreferencesSectionFactory.h"

namespace preferences
{
/** The preferences overlay: it dims its parent, which it always covers, and
    shows a dialog box with a close button and the sections of the factories
    in a scrolling column. Every change goes straight into the settings, so
    there is no OK or Cancel. */
class PreferencesComponent : public juce::Component,
                             public common::LocaleObserver,
                             private juce::ComponentListener,
                             private juce::Button::Listener
{
public:
    PreferencesComponent();
    ~PreferencesComponent() override;

    /** Adds the factory's sections below those already shown. */
    void addSections (PreferencesSectionFactory& factory);

    void onLanguageChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** Where the dialog box lies inside the panel. */
    juce::Rectangle<int> getDialogBounds() const noexcept;

    juce::DrawableButton& getCloseButton() noexcept { return closeButton; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    int getNumSections() const noexcept { return content.sections.size(); }
    PreferencesSection* getSection (int index) const noexcept { return content.sections[index]; }

    static constexpr int dialogWidth = 500;
    static constexpr int dialogHeight = 469;
    static constexpr int headerHeight = 60;

private:
    struct Content : public juce::Component
    {
        void resized() override;

        juce::OwnedArray<PreferencesSection> sections;
    };

    void buttonClicked (juce::Button* button) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void coverParent();

    juce::DrawableButton closeButton{ "closeButton", juce::DrawableButton::ImageFitted };
    juce::Viewport viewport;
    Content content;
    juce::WeakReference<juce::Component> currentParent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencesComponent)
};
} // namespace preferences

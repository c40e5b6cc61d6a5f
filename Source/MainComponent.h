#pragma once

#include "common/LocaleNotifier.h"
#include "padkit/PadkitLookAndFeel.h"
#include "padkit/ui/InterfaceTypeface.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The content of the main window. For now it holds the editor area and the
    locale notifier that tells the editor about language changes. */
class MainComponent : public juce::Component
{
public:
    MainComponent();
    ~MainComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    common::LocaleNotifier& getLocaleNotifier() noexcept { return *localeNotifier; }

private:
    // Look and feel first: it must outlive every component that draws with it.
    std::unique_ptr<padkit::LookAndFeel> lookAndFeel;
    std::unique_ptr<padkit::ui::InterfaceTypeface> interfaceTypeface;
    std::unique_ptr<common::LocaleNotifier> localeNotifier;
    juce::Component editorArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

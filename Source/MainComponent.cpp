#include "MainComponent.h"

MainComponent::MainComponent()
    : lookAndFeel (std::make_unique<padkit::LookAndFeel>())
    , localeNotifier (std::make_unique<common::LocaleNotifier>())
{
    // The application's look and feel, and the typeface of the interface language.
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    interfaceTypeface = std::make_unique<padkit::ui::InterfaceTypeface> (*lookAndFeel, []
                                                                         { return common::AppSettingsSingleton::getInstance()->getGuiLangId(); });
    interfaceTypeface->apply();
    localeNotifier->addObserver (interfaceTypeface.get());

    common::AppSettingsSingleton::getInstance()->addListener (localeNotifier.get());

    addAndMakeVisible (editorArea);
    setSize (1280, 800);
}

MainComponent::~MainComponent()
{
    if (auto* settings = common::AppSettingsSingleton::getInstanceWithoutCreating())
        settings->removeListener (localeNotifier.get());

    localeNotifier->removeObserver (interfaceTypeface.get());
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void MainComponent::resized()
{
    editorArea.setBounds (getLocalBounds());
}

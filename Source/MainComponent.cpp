#include "MainComponent.h"

MainComponent::MainComponent()
    : localeNotifier (std::make_unique<common::LocaleNotifier>())
{
    common::AppSettingsSingleton::getInstance()->addListener (localeNotifier.get());

    addAndMakeVisible (editorArea);
    setSize (1280, 800);
}

MainComponent::~MainComponent()
{
    if (auto* settings = common::AppSettingsSingleton::getInstanceWithoutCreating())
        settings->removeListener (localeNotifier.get());
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void MainComponent::resized()
{
    editorArea.setBounds (getLocalBounds());
}

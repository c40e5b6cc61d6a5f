#include "MenuBarReopener.h"

MenuBarReopener::MenuBarReopener (juce::MenuBarComponent& barIn, juce::MenuBarModel& modelIn)
    : bar (barIn)
    , model (modelIn)
{
    model.addListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

MenuBarReopener::~MenuBarReopener()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
    model.removeListener (this);
}

void MenuBarReopener::menuOpening (int topLevelMenuIndex)
{
    // The reopened menu gets no second chance: whatever closes it now meant to.
    reopened = openIndex == topLevelMenuIndex && reopened;
    openIndex = topLevelMenuIndex;
    openedAtMs = juce::Time::currentTimeMillis();
    // Press times run on their own clock: compare them with the press that opened the menu.
    lastPressAt = juce::Desktop::getInstance().getMainMouseSource().getLastMouseDownTime();
    userActed = false;
}

void MenuBarReopener::menuCommandInvoked (juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&)
{
    userActed = true;
}

void MenuBarReopener::mouseDown (const juce::MouseEvent& e)
{
    // The press that opened the menu reaches this listener after the bar.
    if (e.eventTime > lastPressAt)
        userActed = true;
}

void MenuBarReopener::menuBarActivated (juce::MenuBarModel*, bool isActive)
{
    if (isActive || openIndex < 0)
        return;

    const auto index = std::exchange (openIndex, -1);
    const auto soon = juce::Time::currentTimeMillis() - openedAtMs < windowOfMs;
    const auto pointerOnBar = bar.getScreenBounds().contains (juce::Desktop::getMousePosition());

    if (! soon || userActed || reopened || ! pointerOnBar || juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::escapeKey))
    {
        reopened = false;
        return;
    }

    reopened = true;
    juce::MessageManager::callAsync ([self = juce::WeakReference<MenuBarReopener> (this), index]
                                     {
                                         if (self != nullptr)
                                         {
                                             self->openIndex = index;
                                             self->bar.showMenu (index);
                                         } });
}

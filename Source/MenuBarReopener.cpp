#include "MenuBarReopener.h"

#include <algorithm>
#include <iostream>

namespace
{
// ZENTO_TRACE_MENU_BAR=1 prints each decision on stderr: a menu that vanished
// on one machine can then be told apart from a click that never came.
bool tracing()
{
    static const bool on = juce::SystemStats::getEnvironmentVariable ("ZENTO_TRACE_MENU_BAR", {}) == "1";
    return on;
}

// Callers check tracing() first, so no line is built while it is off.
void trace (const juce::String& line)
{
    std::cerr << "menu bar: " << line << std::endl;
}
} // namespace

MenuBarReopener::MenuBarReopener (juce::MenuBarComponent& barIn, juce::MenuBarModel& modelIn)
    : bar (barIn)
    , model (modelIn)
{
    model.addListener (this);
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

MenuBarReopener::~MenuBarReopener()
{
    for (auto& window : menuWindows)
        if (window != nullptr)
            window->removeKeyListener (this);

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
    if (tracing())
        trace ("opening menu " + juce::String (openIndex) + (reopened ? " (reopened)" : ""));

    // The menu's window is made right after this; its keys tell of Escape.
    juce::MessageManager::callAsync ([self = juce::WeakReference<MenuBarReopener> (this)]
                                     {
                                         if (self != nullptr)
                                             self->listenToMenuKeys(); });
}

void MenuBarReopener::listenToMenuKeys()
{
    menuWindows.erase (std::remove_if (menuWindows.begin(), menuWindows.end(), [] (const auto& w)
                                       { return w == nullptr; }),
                       menuWindows.end());

    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);

        // The framework names its menu windows "menu".
        if (window == nullptr || window->getName() != "menu")
            continue;

        if (std::none_of (menuWindows.begin(), menuWindows.end(), [window] (const auto& w)
                          { return w.getComponent() == window; }))
        {
            window->addKeyListener (this);
            menuWindows.emplace_back (window);
        }
    }
}

bool MenuBarReopener::keyPressed (const juce::KeyPress&, juce::Component*)
{
    userActed = true;
    return false;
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
    const auto openForMs = juce::Time::currentTimeMillis() - openedAtMs;
    const auto soon = openForMs < windowOfMs;
    const auto pointerOnBar = bar.getScreenBounds().contains (juce::Desktop::getMousePosition());
    // A switch to another application closes the menu too: that one stays closed.
    const auto inFront = juce::Process::isForegroundProcess();

    if (tracing())
        trace ("menu " + juce::String (index) + " closed after " + juce::String (openForMs) + " ms; acted "
               + juce::String ((int) userActed) + ", reopened " + juce::String ((int) reopened) + ", pointer on bar "
               + juce::String ((int) pointerOnBar) + ", in front " + juce::String ((int) inFront));

    if (! soon || userActed || reopened || ! pointerOnBar || ! inFront)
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

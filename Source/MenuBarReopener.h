#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Opens a menu of the menu bar again when the window manager closed it.

    A window manager that raises the window on the click which opens a menu
    sends the window a configure event, and the framework takes every configure
    event of a window with a native title bar for a drag of that bar: it closes
    the menu the same moment it opened. A menu that closes without a choice
    soon after it opened, with no click or key press since, the pointer still
    on the bar and the application still in front, is therefore opened again,
    once.

    Message thread only. */
class MenuBarReopener : private juce::MenuBarModel::Listener,
                        private juce::MouseListener,
                        private juce::KeyListener
{
public:
    MenuBarReopener (juce::MenuBarComponent& bar, juce::MenuBarModel& model);
    ~MenuBarReopener() override;

    /** Tells which menu is opening; the model calls it as it builds the menu. */
    void menuOpening (int topLevelMenuIndex);

    /** How soon after opening a closed menu counts as closed by the window
        manager. The configure event usually comes within about 150 ms, but it
        waits behind whatever the message thread is doing, and almost a second
        has been seen. */
    static constexpr int windowOfMs = 1500;

private:
    void menuBarItemsChanged (juce::MenuBarModel*) override {}
    void menuCommandInvoked (juce::MenuBarModel*, const juce::ApplicationCommandTarget::InvocationInfo&) override;
    void menuBarActivated (juce::MenuBarModel*, bool isActive) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void listenToMenuKeys();

    juce::MenuBarComponent& bar;
    juce::MenuBarModel& model;
    int openIndex = -1;
    juce::int64 openedAtMs = 0;
    juce::Time lastPressAt;
    bool userActed = false;
    bool reopened = false;
    std::vector<juce::Component::SafePointer<juce::Component>> menuWindows;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MenuBarReopener)
    JUCE_DECLARE_NON_COPYABLE (MenuBarReopener)
};

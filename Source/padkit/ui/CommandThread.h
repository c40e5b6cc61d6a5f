#pragma once

#include "padkit/ui/DialogHelper.h"

#include <atomic>

namespace padkit::ui
{
/** Runs one long command behind a modal progress window.

    Threads: the command thread runs the task, which reports progress to the
    window and polls the window's threadShouldExit() for a cancellation. The
    window's own thread only waits and sets the status line. The message thread
    shows the window and handles Cancel (threadComplete()). The command thread
    reaches the message thread only by posting. */
class DialogHelper::CommandThread final : public juce::Thread
{
public:
    using Task = std::function<void (juce::ThreadWithProgressWindow*)>;

    class ProgressWindow;

    /** Shows the window and starts the command at once. */
    CommandThread (const juce::String& title, Task task, bool cancellable, const juce::String& message);

    /** Asks a running command to stop and waits until it has: killing it would
        leave a half-written file and the data set in an unknown state. */
    ~CommandThread() override;

    void run() override;

    /** Asks the running command to stop, as the Cancel button does. */
    void cancel();

    ProgressWindow& getProgressWindow() noexcept { return *progressWindow; }

private:
    Task task;
    std::unique_ptr<ProgressWindow> progressWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandThread)
};

/** The modal window of a long command: "Preparing...", "Processing...",
    after Cancel "Canceling..." until the command has stopped. */
class DialogHelper::CommandThread::ProgressWindow final : public juce::ThreadWithProgressWindow
{
public:
    ProgressWindow (const juce::String& title, const juce::String& note, bool cancellable, juce::Thread* commandThread);

    void run() override;
    void threadComplete (bool userPressedCancel) override;

    /** Set once the user pressed Cancel (or the editor closed); never cleared.
        Any thread may read it. */
    bool wasCancelled() const noexcept { return userCancelled.load(); }
    void markCancelled() noexcept { userCancelled = true; }

    /** The status line as last set. */
    juce::String getStatus() const;

    static constexpr int waitStepMs = 500;
    static constexpr int repaintIntervalMs = 50;

private:
    void setStatus (const juce::String& text);

    /** The bar only repaints when its value moves, which during one large
        file can take seconds: the window is redrawn on a steady beat so it
        never looks frozen. */
    struct RepaintBeat : juce::Timer
    {
        explicit RepaintBeat (juce::Component& c)
            : component (c)
        {
        }
        void timerCallback() override
        {
            if (component.isShowing())
                component.repaint();
        }
        juce::Component& component;
    };

    const bool cancellable;
    juce::Thread* const commandThread;
    bool cancelRequested = false; // written on the message thread while this thread is stopped
    std::atomic<bool> userCancelled{ false };
    juce::CriticalSection statusLock;
    juce::String status;
    RepaintBeat repaintBeat;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressWindow)
};
} // namespace padkit::ui

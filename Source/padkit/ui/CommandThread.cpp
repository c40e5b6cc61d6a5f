/*
 * Runs a task on its own thread while a modal progress window, driven by a second thread, shows
 * its state. The constructor launches the window first and then starts the task, so the task
 * always receives a live window. When the task returns, run() signals and wakes the window's
 * thread so its wait loop ends. Cancel goes through threadComplete(), which marks the command
 * cancelled and relaunches the window so it shows "Canceling..." until the command thread has
 * stopped.
 */
#include "padkit/ui/CommandThread.h"

namespace padkit::ui
{
DialogHelper::CommandThread::CommandThread (const juce::String& title, Task taskIn, bool cancellable, const juce::String& message)
    : juce::Thread ("CommandThread")
    , task (std::move (taskIn))
{
    progressWindow = std::make_unique<ProgressWindow> (title, message, cancellable, this);
    progressWindow->launchThread();
    startThread();
}

DialogHelper::CommandThread::~CommandThread()
{
    if (isThreadRunning())
        cancel();

    // Every data-set operation polls for cancellation between blocks, so this
    // ends soon; a forced kill could leave a half-written package behind.
    waitForThreadToExit (-1);

    // The window's thread is stopped after the command, so it can't outlive its window; its
    // timeout is four wait steps, 2000 ms.
    progressWindow->signalThreadShouldExit();
    progressWindow->notify();
    progressWindow->stopThread (ProgressWindow::waitStepMs * 4);
    progressWindow.reset();
    task = nullptr;
}

void DialogHelper::CommandThread::run()
{
    if (task != nullptr)
        task (progressWindow.get());

    // Ends the window's waiting loop; the window then closes itself.
    progressWindow->signalThreadShouldExit();
    progressWindow->notify();
}

void DialogHelper::CommandThread::cancel()
{
    // The flag is set before the wake-up, so the completion dialog, which checks wasCancelled(),
    // is skipped.
    progressWindow->markCancelled();
    progressWindow->signalThreadShouldExit();
    progressWindow->notify();
}

//==============================================================================
DialogHelper::CommandThread::ProgressWindow::ProgressWindow (const juce::String& title, const juce::String& note, bool cancellableIn, juce::Thread* commandThreadIn)
    : juce::ThreadWithProgressWindow (title, true, cancellableIn, 10000, {}, nullptr)
    , cancellable (cancellableIn)
    , commandThread (commandThreadIn)
    , repaintBeat (*getAlertWindow())
{
    if (note.isNotEmpty())
        getAlertWindow()->addTextBlock (note);

    setStatus (TRANS ("Preparing..."));
    repaintBeat.startTimer (repaintIntervalMs);
}

void DialogHelper::CommandThread::ProgressWindow::run()
{
    // Set only by threadComplete() after Cancel: this second run waits for the command instead of
    // showing progress.
    if (cancelRequested)
    {
        cancelRequested = false;
        // The command polls this flag; it stays set until the command has seen it.
        signalThreadShouldExit();

        while (commandThread->isThreadRunning())
        {
            setStatus (TRANS ("Canceling..."));
            wait (waitStepMs);
        }

        return;
    }

    // 0.0 starts a determinate bar at zero; -1.0 makes the bar an indeterminate one.
    setProgress (cancellable ? 0.0 : -1.0);
    setStatus (TRANS ("Processing..."));

    while (! threadShouldExit())
        wait (waitStepMs);

    if (! cancellable)
    {
        setProgress (-1.0);
        setStatus (TRANS ("Completed."));
        wait (1000);
    }
}

void DialogHelper::CommandThread::ProgressWindow::threadComplete (bool userPressedCancel)
{
    if (! userPressedCancel)
        return;

    // Show the window again until the command has really stopped.
    cancelRequested = true;
    markCancelled();

    // The window's first text button is disabled so Cancel can't be pressed again while the
    // command stops.
    if (auto* button = DialogHelper::getAlertButton (*getAlertWindow(), 0))
        button->setEnabled (false);

    setStatus (TRANS ("Canceling..."));
    launchThread();
}

juce::String DialogHelper::CommandThread::ProgressWindow::getStatus() const
{
    const juce::ScopedLock sl (statusLock);
    return status;
}

void DialogHelper::CommandThread::ProgressWindow::setStatus (const juce::String& text)
{
    {
        const juce::ScopedLock sl (statusLock);
        status = text;
    }

    setStatusMessage (text);
}
} // namespace padkit::ui

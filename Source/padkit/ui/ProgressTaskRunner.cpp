/*
 * Runs service work through DialogHelper::startCommand with an empty second argument. The work
 * receives a WindowTaskProgress wrapping the progress window, and whenDone is then posted to the
 * message thread. run returns what startCommand returns.
 */
#include "padkit/ui/ProgressTaskRunner.h"

#include "padkit/ui/DialogHelper.h"
#include "padkit/ui/WindowTaskProgress.h"

namespace padkit::ui
{
bool ProgressTaskRunner::run (const juce::String& title,
                              std::function<void (padkit::dataset::TaskProgress&)> work,
                              std::function<void()> whenDone)
{
    return DialogHelper::startCommand (title, {}, [work = std::move (work), whenDone = std::move (whenDone)] (juce::ThreadWithProgressWindow* window)
                                       {
                                           WindowTaskProgress progress (window);
                                           // whenDone is posted once work returns, however it
                                           // ended, so it also runs after a cancelled task.
                                           work (progress);

                                           // The results are the message thread's to apply.
                                           juce::MessageManager::callAsync (whenDone); });
}
} // namespace padkit::ui

#pragma once

#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

#include <stdexcept>

namespace padkit
{
/** A long operation started from the File menu. It runs on the command thread
    behind a progress window; a failure is thrown, which tells the dialog not to
    show its completion message. */
class PadkitMenuCommand : public IPadkitCommand
{
public:
    void execute() override
    {
        if (! run (mediator, file, window))
            throw std::runtime_error (failureText);
    }

protected:
    PadkitMenuCommand (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& fileIn,
                       juce::ThreadWithProgressWindow* windowIn, const char* failureTextIn)
        : mediator (mediatorIn), file (fileIn), window (windowIn), failureText (failureTextIn)
    {
    }

    virtual bool run (padkit::service::IPadkitDataMediator&, const juce::File&, juce::ThreadWithProgressWindow*) = 0;

private:
    padkit::service::IPadkitDataMediator& mediator;
    const juce::File file;
    juce::ThreadWithProgressWindow* const window;
    const char* const failureText;

    JUCE_DECLARE_NON_COPYABLE (PadkitMenuCommand)
};
} // namespace padkit

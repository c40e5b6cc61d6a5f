#pragma once

#include "padkit/MediatorCommand.h"
#include "padkit/dataset/TaskProgress.h"

#include <stdexcept>

namespace padkit
{
/** A long operation started from the File menu. In the editor it runs on the
    command thread behind a progress window and reports to it through the
    progress it is made with; a failure is thrown, which tells the dialog not
    to show its completion message. */
template <auto Operation>
class PadkitMenuCommand : public MediatorCommand<Operation, juce::File, padkit::dataset::TaskProgress*>
{
public:
    void execute() override
    {
        if (! this->run())
            throw std::runtime_error (failureText);

        if (countUse != nullptr)
            countUse();
    }

protected:
    /** countUseIn tells the usage log that the operation succeeded. */
    PadkitMenuCommand (padkit::service::IPadkitDataMediator& mediatorIn, const juce::File& file, padkit::dataset::TaskProgress* progress, const char* failureTextIn, void (*countUseIn)() = nullptr)
        : MediatorCommand<Operation, juce::File, padkit::dataset::TaskProgress*> (mediatorIn, file, progress)
        , failureText (failureTextIn)
        , countUse (countUseIn)
    {
    }

private:
    const char* const failureText;
    void (*const countUse)();
};
} // namespace padkit

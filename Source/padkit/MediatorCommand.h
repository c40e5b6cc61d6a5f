#pragma once

#include "common/ThreadRules.h"
#include "padkit/IPadkitCommand.h"
#include "padkit/service/IPadkitDataMediator.h"

#include <tuple>

namespace padkit
{
/** A command that calls one operation of the data mediator with copies of the
    arguments it was made with. Each user action is a named subclass of it. */
template <auto Operation, typename... Args>
class MediatorCommand : public IPadkitCommand
{
public:
    explicit MediatorCommand (padkit::service::IPadkitDataMediator& mediatorIn, const Args&... args)
        : mediator (mediatorIn)
        , arguments (args...)
    {
    }

    void execute() override
    {
        // Edits change the data set and the view models, which belong to the message thread.
        ZENTO_ASSERT_MESSAGE_THREAD;
        run();
    }

    /** Executes the operation on the message thread and records its use in
        the usage log only when it succeeded. */
    void executeCounting (void (*countUse)())
    {
        ZENTO_ASSERT_MESSAGE_THREAD;

        if (run())
            countUse();
    }

    /** Executes the operation and returns its result. */
    bool run()
    {
        return std::apply ([this] (const auto&... a)
                           { return (mediator.*Operation) (a...); },
                           arguments);
    }

private:
    padkit::service::IPadkitDataMediator& mediator;
    const std::tuple<Args...> arguments;

    JUCE_DECLARE_NON_COPYABLE (MediatorCommand)
};
} // namespace padkit

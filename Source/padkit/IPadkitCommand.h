#pragma once

namespace padkit
{
/** One user action bound to one operation of the data mediator. */
class IPadkitCommand
{
public:
    virtual ~IPadkitCommand() = default;
    virtual void execute() = 0;
};
} // namespace padkit

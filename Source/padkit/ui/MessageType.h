#pragma once

namespace padkit::ui
{
/** How a message bubble is drawn. */
enum class MessageType
{
    Error = 0,
    Warning = 1,
    /** The outcome of an action the user asked for (the gain a normalise set). */
    Info = 2
};
} // namespace padkit::ui

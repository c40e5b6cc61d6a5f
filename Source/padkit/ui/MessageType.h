#pragma once

namespace padkit::ui
{
/** How a message bubble is drawn. */
enum class MessageType
{
    Error = 0,
    Warning = 1
};
} // namespace padkit::ui

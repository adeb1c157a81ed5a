/*
 * Holds modules' custom commands in registration order, finds one by id or label, and runs its
 * callback between the observer's start and done notices.
 */
#include "sim/dialogs/custom_commands.h"

#include <algorithm>

namespace sim {

DWORD CustomCommands::add(const char* label, const char* description, CustomFunc func, void* context)
{
    if (!label || !*label || !func)
        return 0;
    // Ids start at 1 and rise with each add, even after removals, so 0 never names a command; a
    // null description is stored as empty.
    commands_.push_back({++lastId_, label, description ? description : "", func, context});
    return lastId_;
}

bool CustomCommands::remove(DWORD id)
{
    const auto it = std::find_if(commands_.begin(), commands_.end(), [&](const auto& c) { return c.id == id; });
    if (it == commands_.end())
        return false;
    commands_.erase(it);
    return true;
}

bool CustomCommands::pick(std::string_view label)
{
    const auto it =
        std::find_if(commands_.begin(), commands_.end(), [&](const auto& c) { return c.label == label; });
    if (it == commands_.end())
        return false;
    invoke(*it);
    return true;
}

bool CustomCommands::run(DWORD id)
{
    const auto it = std::find_if(commands_.begin(), commands_.end(), [&](const auto& c) { return c.id == id; });
    if (it == commands_.end())
        return false;
    invoke(*it);
    return true;
}

// Taken by value, so a callback that adds or removes commands, reshaping the vector, does not
// disturb the command being run.
void CustomCommands::invoke(CustomCommand command)
{
    if (observer_)
        observer_->commandStarting(command);
    command.func(command.context);
    if (observer_)
        observer_->commandDone(command);
}

}  // namespace sim

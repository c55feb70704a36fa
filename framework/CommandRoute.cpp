#include "framework/CommandRoute.h"

#include "framework/CommandTarget.h"

#include <algorithm>

namespace fw
{

CommandRoute::CommandRoute(std::vector<CommandTarget*> targets) : m_targets(std::move(targets))
{
    std::erase(m_targets, nullptr);
}

bool CommandRoute::Execute(int id) const
{
    // The state is asked again at the moment of running, so that a key or a
    // stale button cannot reach a command that has just become disabled.
    if (!Query(id).IsEnabled())
        return false;
    return std::ranges::any_of(m_targets, [id](CommandTarget* target) { return target->OnCommand(id); });
}

CommandState CommandRoute::Query(int id) const
{
    if (Refuses(id))
        return CommandState(id);
    for (CommandTarget* target : m_targets)
    {
        CommandState state(id);
        if (target->OnUpdateCommand(id, state))
            return state;
        if (target->HandlesCommand(id))
        {
            state.Enable();
            return state;
        }
    }
    return CommandState(id);
}

bool CommandRoute::Refuses(int id) const
{
    return std::ranges::any_of(m_targets, [id](const CommandTarget* target) { return target->RefusesCommand(id); });
}

} // namespace fw

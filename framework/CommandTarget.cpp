/*
 * Answers commands from the target's own table by default and refuses none; derived classes can
 * override each of these answers.
 */
#include "framework/CommandTarget.h"

namespace fw
{

bool CommandTarget::OnCommand(int id)
{
    return m_commands.Run(id);
}

bool CommandTarget::OnUpdateCommand(int id, CommandState& state)
{
    return m_commands.UpdateState(id, state);
}

bool CommandTarget::HandlesCommand(int id) const
{
    return m_commands.Has(id);
}

bool CommandTarget::RefusesCommand(int) const
{
    return false;
}

} // namespace fw

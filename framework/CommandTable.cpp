/*
 * Maps each command id to an action and an update handler, either of which may be absent. Run and
 * Has look only at the action and UpdateState only at the handler; a false answer tells the caller
 * that this table has nothing for the id.
 */
#include "framework/CommandTable.h"

#include "framework/CommandState.h"

namespace fw
{

void CommandTable::Add(int id, Action action)
{
    // Leaves an update handler already set for the id in place.
    m_entries[id].action = std::move(action);
}

void CommandTable::Add(std::initializer_list<int> ids, const Action& action)
{
    for (int id : ids)
        Add(id, action);
}

void CommandTable::Add(int id, Action action, Rule enabled)
{
    Entry& entry = m_entries[id];
    entry.action = std::move(action);
    // The rule is asked anew at each state query, not once when added.
    entry.update = [enabled = std::move(enabled)](CommandState& state) { state.Enable(enabled()); };
}

void CommandTable::Add(std::initializer_list<int> ids, const Action& action, const Rule& enabled)
{
    for (int id : ids)
        Add(id, action, enabled);
}

void CommandTable::AddUpdate(int id, Update update)
{
    m_entries[id].update = std::move(update);
}

bool CommandTable::Run(int id) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || !found->second.action)
        return false;
    found->second.action();
    return true;
}

bool CommandTable::UpdateState(int id, CommandState& state) const
{
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || !found->second.update)
        return false;
    found->second.update(state);
    return true;
}

bool CommandTable::Has(int id) const
{
    const auto found = m_entries.find(id);
    return found != m_entries.end() && found->second.action;
}

} // namespace fw

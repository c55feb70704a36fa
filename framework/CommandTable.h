#pragma once

#include <functional>
#include <initializer_list>
#include <unordered_map>

namespace fw
{

class CommandState;

// The commands one target answers: for each id what it does and, where the
// command is not always available, the rule that enables it. A target
// fills its table once, in its constructor; the route asks it through the
// target's OnCommand, OnUpdateCommand and HandlesCommand, so that what runs
// and what is enabled can never disagree.
class CommandTable
{
public:
    using Action = std::function<void()>;
    using Rule = std::function<bool()>;
    using Update = std::function<void(CommandState&)>;

    // A command that is enabled whenever its target is on the route.
    void Add(int id, Action action);
    void Add(std::initializer_list<int> ids, const Action& action);
    // A command enabled only while the rule holds.
    void Add(int id, Action action, Rule enabled);
    void Add(std::initializer_list<int> ids, const Action& action, const Rule& enabled);
    // A command (or a status pane) whose state is more than enabled or not.
    void AddUpdate(int id, Update update);

    // False when the table has no action for the id.
    bool Run(int id) const;
    // False when the table has no rule for the id.
    bool UpdateState(int id, CommandState& state) const;
    bool Has(int id) const;

private:
    struct Entry
    {
        Action action;
        Update update;
    };
    std::unordered_map<int, Entry> m_entries;
};

} // namespace fw

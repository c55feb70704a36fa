#pragma once

#include "framework/CommandTable.h"

namespace fw
{

class CommandState;

// Something that answers commands: a view, a document, a frame, the
// application. Each answers for the ids of its command table and returns
// false for the rest, so that the next target of the route gets its turn.
class CommandTarget
{
public:
    virtual ~CommandTarget() = default;

    // Runs the command; false when this target has no handler for it.
    virtual bool OnCommand(int id);
    // Fills in the command's state; false when this target has no update
    // handler for it. A target that handles a command without an update
    // handler gets it enabled by the route.
    virtual bool OnUpdateCommand(int id, CommandState& state);
    // True when OnCommand would handle the id.
    virtual bool HandlesCommand(int id) const;
    // True when the command must not run anywhere on a route this target
    // is on, whoever handles it (a document opened read-only refuses the
    // commands that would write, its views' among them).
    virtual bool RefusesCommand(int id) const;

protected:
    // Filled by the target's constructor; the three operations above read it.
    CommandTable& Commands() { return m_commands; }

private:
    CommandTable m_commands;
};

} // namespace fw

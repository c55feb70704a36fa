#pragma once

#include "framework/CommandState.h"

#include <vector>

namespace fw
{

class CommandTarget;

// The targets a command visits in turn (the active view, its document, the
// child frame, the main frame, the application); the first that handles it
// wins. Enabling follows the same route: a command that a target refuses is
// disabled; otherwise the first update handler decides, else a target that
// handles the command enables it, else it stays disabled.
class CommandRoute
{
public:
    explicit CommandRoute(std::vector<CommandTarget*> targets);

    // True when a target ran the command. A disabled command runs nowhere.
    bool Execute(int id) const;
    CommandState Query(int id) const;
    // True when a target on the route refuses the command.
    bool Refuses(int id) const;

private:
    std::vector<CommandTarget*> m_targets;
};

} // namespace fw

#include "framework/CommandTarget.h"

namespace fw
{

bool CommandTarget::OnCommand(int)
{
    return false;
}

bool CommandTarget::OnUpdateCommand(int, CommandState&)
{
    return false;
}

bool CommandTarget::HandlesCommand(int) const
{
    return false;
}

} // namespace fw

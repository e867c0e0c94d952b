#include "command_line/command_entry.h"

namespace ferrovane::host
{

const CommandEntry* findCommand(const std::vector<CommandEntry>& commands, std::string_view name)
{
    for (const CommandEntry& entry : commands)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace ferrovane::host

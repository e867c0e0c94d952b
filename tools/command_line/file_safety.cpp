/*
 * Supplies the sentences that describe how output files are written, in the order the manual page
 * prints them. They are text only and enforce nothing, so a change in how files are written needs
 * the matching sentence changed here.
 */
#include "command_line/file_safety.h"

namespace ferrovane::host
{

const std::vector<std::string>& fileSafetyRules()
{
    // Adjacent literals join into one string, and the comma ends a rule. A comma lost between two
    // rules would merge them into one bullet.
    static const std::vector<std::string> rules{
        "Every argument and every output location is checked before any audio is read.",
        "An output appears only when it is complete: it is written under a hidden temporary "
        "name beside it (shortened where the name is near the longest the file system takes) "
        "and renamed at the end, so the folder must take a new file (a writable file in a "
        "folder that does not is refused, with a message that says so); every signal that "
        "ends the tool (all but SIGKILL) removes the temporary file first.",
        "The OUT of render never replaces its IN, also not through a link, nor as standard "
        "input redirected from it.",
        "A write that fails (a full disk, the file-size limit of ulimit -f) stops the command "
        "with a message, and a file of that name stays as it was.",
        "A file that is replaced keeps its permissions; a symbolic link is written through and "
        "stays a link; a file with other hard links is replaced by a new one under this name, "
        "and the other names keep the earlier file.",
    };
    return rules;
}

} // namespace ferrovane::host

/*
 * Holds the environment variables described to the user, each with the command that reads it. The
 * help text completes "For COMMAND, ..." in the manual page, which adds the full stop, so entries
 * end without one.
 */
#include "command_line/environment_table.h"

namespace ferrovane::host
{

const std::vector<EnvironmentVariable>& environmentTable()
{
    static const std::vector<EnvironmentVariable> table{
        {"TMPDIR", "render",
         "the folder for the unnamed temporary copy of standard input, made of a file "
         "type that libsndfile reads only from a file; /tmp when it is not set"},
        {"DISPLAY", "screenshot",
         "the X display that the editor opens on; when it is not set or cannot be opened, a "
         "private Xvfb is started and stopped again"},
    };
    return table;
}

} // namespace ferrovane::host

/*
 * Holds the sample command lines as text ready to print; nothing here runs or parses them. The
 * manual page shows them in the table's order, so a new option or a renamed setting has to be
 * carried over by hand.
 */
#include "command_line/example_table.h"

namespace ferrovane::host
{
namespace
{

// Where the Debian package installs the plug-in.
const std::string kBundle = FERROVANE_INSTALLED_BUNDLE;

} // namespace

const std::vector<Example>& exampleTable()
{
    // Built on the first call from kBundle, which is a global of this file, so a global in another
    // file must not call this during its own initialisation.
    static const std::vector<Example> table{
        {"render", "Clip a file with HQ and BW on.",
         "ferrovane-host render " + kBundle + " in.wav out.wav Drive=+9 HQ=on BW=on"},
        {"render", "Clip a stream from sox and write 16-bit FLAC.",
         "sox in.mp3 -t wav - | ferrovane-host render " + kBundle + " - out.flac --pcm16 Drive=+6"},
        {"render", "Sweep Drive over the whole file and turn HQ on after 2 s.",
         "ferrovane-host render " + kBundle +
             " in.wav out.wav --ramp Drive=-18..+18 --points HQ=0:off,2:on"},
        {"save-preset", "Save the settings as a preset.",
         "ferrovane-host save-preset " + kBundle + " hot.vstpreset Drive=+12 HQ=on"},
        {"render", "Render with a saved preset.",
         "ferrovane-host render " + kBundle + " in.wav out.wav --preset hot.vstpreset"},
        {"info", "Show the values a preset sets.",
         "ferrovane-host info " + kBundle + " --preset hot.vstpreset"},
        {"screenshot", "Draw the editor at twice its size.",
         "ferrovane-host screenshot " + kBundle + " editor.png --scale 2 Drive=+6 HQ=on"},
    };
    return table;
}

} // namespace ferrovane::host

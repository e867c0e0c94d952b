/*
 * Defines the tool's commands as data: each row joins a name and its help texts to its option
 * names and the run function that does the work. The rows are read by the help builders in
 * usage_text.cpp, so wording here has effects there: "OUT" in the arguments adds the output file
 * rules to a command's help, and "--type" among the options adds the file types. Each option name
 * must exist in the option table, because commandUsage() looks it up without a test for null.
 * Usage and Markdown tables list commands in the order they are given.
 */
#include "commands/command_table.h"

#include "commands/commands.h"

namespace ferrovane::host
{

const std::vector<CommandEntry>& commandTable()
{
    // Built once, on the first call, and kept until the program ends, so references to the table
    // and its rows stay valid. Values are matched to fields by position, and empty details leave
    // that paragraph out of the command's help.
    static const std::vector<CommandEntry> table{
        {"info",
         "BUNDLE",
         "factory, classes, buses, parameters with their current texts, units, latency",
         "Each audio class of the module is shown in turn, or the one --class names.",
         1,
         1,
         false,
         {"--class", "--preset"},
         runInfo},
        {"render",
         "BUNDLE IN OUT [NAME=VALUE...]",
         "processes a mono or stereo file block by block into OUT, in the file type its "
         "extension names",
         "IN is any file libsndfile reads, or - for standard input; with --test-signal, the "
         "built-in signal takes its place. OUT may be - for standard output. After the "
         "input come the plug-in's latency and its tail, so that nothing it plays is cut "
         "off.",
         2,
         3,
         true,
         {"--test-signal", "--block", "--threads", "--pcm16", "--pcm24", "--float", "--dither",
          "--type", "--ramp", "--points", "--preset", "--save-preset", "--strict", "--class",
          "--tail", "--compensate-latency", "--quiet"},
         runRender},
        {"save-preset",
         "BUNDLE OUT.vstpreset [NAME=VALUE...]",
         "writes a .vstpreset with both states (the component's alone when the controller keeps "
         "none), as DAWs store them",
         "",
         2,
         2,
         true,
         {"--class", "--preset", "--quiet"},
         runSavePreset},
        {"analyze",
         "BUNDLE OUT.png",
         "draws transfer curves across Drive and spectra with HQ off and on",
         "",
         2,
         2,
         false,
         {"--class", "--quiet"},
         runAnalyze},
        {"bench",
         "BUNDLE",
         "real-time factor of each HQ x BW route, mono and stereo, at 48 kHz, through the "
         "plug-in's interface",
         "",
         1,
         1,
         false,
         {"--class", "--seconds", "--block"},
         runBench},
        {"screenshot",
         "BUNDLE OUT.png [NAME=VALUE...]",
         "opens the editor with the given settings and saves its window as a picture",
         "",
         2,
         2,
         true,
         {"--class", "--quiet", "--scale"},
         runScreenshot},
    };
    return table;
}

} // namespace ferrovane::host

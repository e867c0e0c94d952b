#pragma once

// Runs the command-line host as a separate process, the way a user does, in
// a temporary folder of its own that is removed afterwards.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ferrovane::host::testing
{

struct ToolRun
{
    int exitStatus; // 128 + the signal for a tool ended by a signal
    std::string out;
    std::string err;
    // Bytes of the standard input the tool left unread.
    std::size_t unreadInput{0};
};

// The tool started and still running, its standard input a pipe that the
// test writes to and closes when it likes.
class RunningTool
{
public:
    RunningTool(pid_t child, int input, int inputReadEnd, std::filesystem::path folder);
    ~RunningTool();

    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    void write(const std::string& bytes);
    void closeInput();
    void signal(int number);
    ToolRun wait();

private:
    pid_t child;
    int input;
    int inputReadEnd; // kept open so that unread input can be counted
    std::filesystem::path folder;
    bool waited{false};
};

// What the tool runs in, besides the folder.
struct Surroundings
{
    // Standard output opened on this file ("/dev/full") instead of captured.
    std::string standardOutput;
    // Standard output or error a pipe whose reader has gone.
    bool standardOutputGone{false};
    bool standardErrorGone{false};
    // The tool's limit on the size of the files it writes, in bytes.
    std::optional<std::size_t> fileSizeLimit;
    // File permissions hold for the tool also when the tests run as root:
    // it runs without the capabilities that override them.
    bool permissionsApply{false};
    // A hard limit on the tool's memory, in bytes (its address space; under
    // AddressSanitizer, which reserves far more address space than that,
    // the memory it has in use), and one on its processor time, in seconds:
    // a tool that would take all memory, or loop, fails the test instead of
    // the machine.
    std::optional<std::size_t> memoryLimit;
    std::optional<unsigned> processorSeconds;
    // Standard input a socket instead of a pipe (for the run with bytes on
    // standard input).
    bool standardInputSocket{false};
};

class ToolFolder
{
public:
    ToolFolder();
    ~ToolFolder();

    ToolFolder(const ToolFolder&) = delete;
    ToolFolder& operator=(const ToolFolder&) = delete;

    std::string path(const std::string& name) const { return (folder / name).string(); }
    // Names of every file in the folder, temporary ones included.
    std::vector<std::string> files() const;
    // Every regular file's name and content (the folder's own files, not
    // those in sub-folders).
    std::map<std::string, std::string> contents() const;

    // Runs ferrovane-host with these arguments in the folder; the tool's
    // standard output and error are captured, its standard input is the
    // given bytes (all written before it starts) or empty.
    ToolRun run(const std::vector<std::string>& arguments,
                const std::optional<std::string>& standardInput = std::nullopt) const;
    // Runs it with its standard input empty, in the given surroundings;
    // what they do not take is captured.
    ToolRun run(const std::vector<std::string>& arguments, const Surroundings& surroundings) const;
    // Runs it with these bytes as its standard input, under the
    // surroundings' limits.
    ToolRun run(const std::vector<std::string>& arguments, const std::string& standardInput,
                const Surroundings& limits) const;
    // Runs it with the folder's file `name` as its standard input.
    ToolRun runWithInputFile(const std::vector<std::string>& arguments,
                             const std::string& name) const;
    // Starts it with a pipe as its standard input.
    RunningTool start(const std::vector<std::string>& arguments) const;
    // Runs it with its standard output a pipe; out holds all that came
    // through it.
    ToolRun runIntoPipe(const std::vector<std::string>& arguments) const;
    // Runs it with its standard error on a terminal of this many columns;
    // err holds all that reached the terminal.
    ToolRun runOnTerminal(const std::vector<std::string>& arguments, int columns) const;

private:
    std::filesystem::path folder;
};

// The plug-in bundle built beside the tool.
std::string bundle();
// Whether Surroundings::permissionsApply can be honoured here: false where
// the tests run as root without the right to drop capabilities.
bool permissionsCanApply();
// The bytes of a file.
std::string fileBytes(const std::string& path);
// How often `part` (not empty) stands in `text`.
std::size_t occurrences(const std::string& text, const std::string& part);

} // namespace ferrovane::host::testing

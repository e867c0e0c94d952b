#include "tool_runner.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrovane::host::testing
{

namespace
{

// Large enough for every fixture written before the tool starts.
constexpr int kPipeSize = 1 << 20;

std::filesystem::path outPath(const std::filesystem::path& folder)
{
    return folder / "tool-stdout";
}

std::filesystem::path errPath(const std::filesystem::path& folder)
{
    return folder / "tool-stderr";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitizer = false;
#endif

// With a terminal, standard error goes to it instead of to a file; of
// `limits`, only the limits and permissionsApply are used.
pid_t spawn(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
            int standardInput, int terminal = -1, int outputPipe = -1,
            const Surroundings& limits = {})
{
    std::vector<std::string> argv{FERROVANE_TEST_TOOL};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (auto& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    // Made before fork(): the child only calls what is safe there.
    std::string sanitizerOptions;
    if (limits.memoryLimit && kAddressSanitizer)
    {
        const char* given = std::getenv("ASAN_OPTIONS");
        sanitizerOptions = std::string(given && *given ? std::string(given) + ":" : "") +
                           "hard_rss_limit_mb=" + std::to_string(*limits.memoryLimit >> 20);
    }

    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0)
    {
        const int out = outputPipe >= 0
                            ? outputPipe
                            : ::open(outPath(folder).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = terminal >= 0
                            ? terminal
                            : ::open(errPath(folder).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A test that ends the tool on a signal leaves no core file.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (limits.fileSizeLimit)
        {
            const rlimit size{*limits.fileSizeLimit, *limits.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
        // Dropped from the bounding set, they stay dropped when root execs.
        if (limits.permissionsApply && ::geteuid() == 0)
            for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
                    ::_exit(127);
        if (limits.memoryLimit && kAddressSanitizer)
            ::setenv("ASAN_OPTIONS", sanitizerOptions.c_str(), 1);
        else if (limits.memoryLimit)
        {
            const rlimit memory{*limits.memoryLimit, *limits.memoryLimit};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        if (limits.processorSeconds)
        {
            const rlimit time{*limits.processorSeconds, *limits.processorSeconds};
            ::setrlimit(RLIMIT_CPU, &time);
        }
        if (out < 0 || err < 0 || ::dup2(standardInput, STDIN_FILENO) < 0 ||
            ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
            ::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    return child;
}

ToolRun collect(pid_t child, const std::filesystem::path& folder, int inputReadEnd)
{
    int status = 0;
    ::waitpid(child, &status, 0);
    ToolRun result{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                   fileBytes(outPath(folder)), fileBytes(errPath(folder))};
    if (inputReadEnd >= 0)
    {
        ::fcntl(inputReadEnd, F_SETFL, O_NONBLOCK);
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(inputReadEnd, buffer, sizeof buffer)) > 0)
            result.unreadInput += static_cast<std::size_t>(got);
    }
    std::filesystem::remove(outPath(folder));
    std::filesystem::remove(errPath(folder));
    return result;
}

void writeAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size())
    {
        const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (got <= 0)
            throw std::runtime_error("cannot write to the tool's standard input");
        written += static_cast<std::size_t>(got);
    }
}

} // namespace

bool permissionsCanApply()
{
    if (::geteuid() != 0)
        return true;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
        ::_exit(::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string bundle()
{
    return FERROVANE_TEST_BUNDLE;
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

RunningTool::RunningTool(pid_t child_, int input_, int inputReadEnd_, std::filesystem::path folder_)
    : child(child_)
    , input(input_)
    , inputReadEnd(inputReadEnd_)
    , folder(std::move(folder_))
{
}

RunningTool::~RunningTool()
{
    closeInput();
    if (!waited)
    {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    if (inputReadEnd >= 0)
        ::close(inputReadEnd);
}

void RunningTool::write(const std::string& bytes)
{
    writeAll(input, bytes);
}

void RunningTool::closeInput()
{
    if (input >= 0)
        ::close(input);
    input = -1;
}

void RunningTool::signal(int number)
{
    ::kill(child, number);
}

ToolRun RunningTool::wait()
{
    closeInput();
    waited = true;
    return collect(child, folder, inputReadEnd);
}

ToolFolder::ToolFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ferrovane-host-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
}

ToolFolder::~ToolFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> ToolFolder::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("tool-std", 0) != 0)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> ToolFolder::contents() const
{
    std::map<std::string, std::string> files;
    std::error_code unreadable; // a link that leads nowhere, or round in a loop
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file(unreadable) &&
            entry.path().filename().string().rfind("tool-std", 0) != 0)
            files[entry.path().filename().string()] = fileBytes(entry.path().string());
    return files;
}

ToolRun ToolFolder::run(const std::vector<std::string>& arguments,
                        const std::optional<std::string>& standardInput) const
{
    if (!standardInput)
    {
        const int empty = ::open("/dev/null", O_RDONLY);
        const pid_t child = spawn(folder, arguments, empty);
        ::close(empty);
        return collect(child, folder, -1);
    }
    return run(arguments, *standardInput, Surroundings{});
}

ToolRun ToolFolder::run(const std::vector<std::string>& arguments, const std::string& standardInput,
                        const Surroundings& limits) const
{
    int pipeEnds[2];
    if (limits.standardInputSocket)
    {
        // What the tool leaves unread is not counted here.
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0 ||
            ::setsockopt(pipeEnds[1], SOL_SOCKET, SO_SNDBUF, &kPipeSize, sizeof kPipeSize) != 0)
            throw std::runtime_error("socketpair failed");
        writeAll(pipeEnds[1], standardInput);
        ::close(pipeEnds[1]);
        const pid_t child = spawn(folder, arguments, pipeEnds[0], -1, -1, limits);
        ::close(pipeEnds[0]);
        return collect(child, folder, -1);
    }
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    if (standardInput.size() > static_cast<std::size_t>(kPipeSize) ||
        ::fcntl(pipeEnds[1], F_SETPIPE_SZ, kPipeSize) < 0)
        throw std::runtime_error("the standard input does not fit into a pipe");
    writeAll(pipeEnds[1], standardInput);
    ::close(pipeEnds[1]);
    const pid_t child = spawn(folder, arguments, pipeEnds[0], -1, -1, limits);
    ToolRun result = collect(child, folder, pipeEnds[0]);
    ::close(pipeEnds[0]);
    return result;
}

ToolRun ToolFolder::runWithInputFile(const std::vector<std::string>& arguments,
                                     const std::string& name) const
{
    const int input = ::open(path(name).c_str(), O_RDONLY);
    if (input < 0)
        throw std::runtime_error("cannot open " + name);
    const pid_t child = spawn(folder, arguments, input);
    ::close(input);
    return collect(child, folder, -1);
}

ToolRun ToolFolder::run(const std::vector<std::string>& arguments,
                        const Surroundings& surroundings) const
{
    // The write end of a pipe that nobody reads any more.
    auto goneReader = []
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            throw std::runtime_error("pipe failed");
        ::close(pipeEnds[0]);
        return pipeEnds[1];
    };
    int out = -1;
    if (!surroundings.standardOutput.empty())
        out = ::open(surroundings.standardOutput.c_str(), O_WRONLY);
    else if (surroundings.standardOutputGone)
        out = goneReader();
    int err = surroundings.standardErrorGone ? goneReader() : -1;
    // The file-size limit is for the files the tool writes: its messages go
    // through a pipe, large enough to hold them until the tool has ended.
    int errorReader = -1;
    if (surroundings.fileSizeLimit && err < 0)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0 || ::fcntl(pipeEnds[1], F_SETPIPE_SZ, kPipeSize) < 0)
            throw std::runtime_error("pipe failed");
        ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
        errorReader = pipeEnds[0];
        err = pipeEnds[1];
    }
    const int empty = ::open("/dev/null", O_RDONLY);
    const pid_t child = spawn(folder, arguments, empty, err, out, surroundings);
    for (int fd : {empty, out, err})
        if (fd >= 0)
            ::close(fd);
    ToolRun result = collect(child, folder, -1);
    if (errorReader >= 0)
    {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(errorReader, buffer, sizeof buffer)) > 0)
            result.err.append(buffer, static_cast<std::size_t>(got));
        ::close(errorReader);
    }
    return result;
}

RunningTool ToolFolder::start(const std::vector<std::string>& arguments) const
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    ::fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC);
    const pid_t child = spawn(folder, arguments, pipeEnds[0]);
    return RunningTool(child, pipeEnds[1], pipeEnds[0], folder);
}

ToolRun ToolFolder::runIntoPipe(const std::vector<std::string>& arguments) const
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    const int empty = ::open("/dev/null", O_RDONLY);
    const pid_t child = spawn(folder, arguments, empty, -1, pipeEnds[1]);
    ::close(empty);
    ::close(pipeEnds[1]);
    std::string piped;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        piped.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    ToolRun result = collect(child, folder, -1);
    result.out = piped;
    return result;
}

ToolRun ToolFolder::runOnTerminal(const std::vector<std::string>& arguments, int columns) const
{
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("cannot open a terminal");
    // What the tool writes, as it writes it: no "\n" made "\r\n".
    termios settings{};
    ::tcgetattr(slave, &settings);
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    ::tcsetattr(slave, TCSANOW, &settings);
    const int empty = ::open("/dev/null", O_RDONLY);
    const pid_t child = spawn(folder, arguments, empty, slave);
    ::close(empty);
    ::close(slave);
    // The terminal's side reads until the tool has closed it (EIO on Linux).
    std::string screen;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(master, buffer, sizeof buffer)) > 0)
        screen.append(buffer, static_cast<std::size_t>(got));
    ::close(master);
    ToolRun result = collect(child, folder, -1);
    result.err = screen;
    return result;
}

} // namespace ferrovane::host::testing

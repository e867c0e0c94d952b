#include "audio/pending_file.h"

#include "command_line/tool_error.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrovane::host
{
namespace
{

// The signal handler may only use what was prepared before the signal: the
// names live in fixed buffers and are published through atomics.
constexpr std::size_t kMaxPending = 4;
constexpr std::size_t kMaxPathLength = 4096;
std::array<std::array<char, kMaxPathLength>, kMaxPending> pendingNames{};
std::array<std::atomic<bool>, kMaxPending> pendingUsed{};
// Every signal whose default action ends the process (the real-time signals
// too, below); SIGKILL and SIGSTOP cannot be caught.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
// Symbolic links followed at most, as the kernel does.
constexpr int kMaxLinks = 40;

// The kernel's own signals for a failed write come as if the process had
// sent them to itself with kill().
bool fromKernelForThisProcess(const siginfo_t* info)
{
    return info->si_code == SI_USER && info->si_pid == ::getpid();
}

void removePendingAndEnd(int signalNumber, siginfo_t* info, void*)
{
    // A write to a pipe whose reader has gone (SIGPIPE) or past the
    // file-size limit (SIGXFSZ) also fails with EPIPE or EFBIG: the tool
    // reports that where it wrote, and a lost message does not end it.
    if ((signalNumber == SIGPIPE || signalNumber == SIGXFSZ) && fromKernelForThisProcess(info))
        return;
    for (std::size_t i = 0; i < kMaxPending; ++i)
        if (pendingUsed[i].load())
            ::unlink(pendingNames[i].data());
    // Back to the default action: the tool ends the way the signal would
    // have ended it (the raised signal is delivered when the handler returns).
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

// A signal that someone else has taken (ignored since the tool was started,
// as nohup does with SIGHUP, or handled by a sanitizer) is left alone.
void handleIfDefault(int signalNumber, const struct sigaction& action)
{
    struct sigaction current
    {
    };
    if (::sigaction(signalNumber, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

void removePendingFilesOnSignals()
{
    static const bool installed = []
    {
        struct sigaction action
        {
        };
        action.sa_sigaction = removePendingAndEnd;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        // One clean-up at a time.
        sigfillset(&action.sa_mask);
        for (int signalNumber : kEndingSignals)
            handleIfDefault(signalNumber, action);
        for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
            handleIfDefault(signalNumber, action);
        return true;
    }();
    (void)installed;
}

namespace
{

bool registerPending(const std::string& name)
{
    removePendingFilesOnSignals();
    if (name.size() >= kMaxPathLength)
        return false;
    for (std::size_t i = 0; i < kMaxPending; ++i)
    {
        if (pendingUsed[i].load())
            continue;
        std::memcpy(pendingNames[i].data(), name.c_str(), name.size() + 1);
        pendingUsed[i].store(true);
        return true;
    }
    return false;
}

void unregisterPending(const std::string& name)
{
    for (std::size_t i = 0; i < kMaxPending; ++i)
        if (pendingUsed[i].load() && name == pendingNames[i].data())
            pendingUsed[i].store(false);
}

std::string followLinks(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path current = path;
    std::error_code error;
    for (int i = 0; i < kMaxLinks && fs::is_symlink(current, error); ++i)
    {
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string temporaryNameFor(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folderOf(path) + "." + base + ".part-" + std::to_string(::getpid());
}

} // namespace

PendingFile::PendingFile(std::string finalPath_)
    : finalPath(std::move(finalPath_))
    , writtenPath(followLinks(finalPath))
    , temporaryPath(temporaryNameFor(writtenPath))
{
    auto refuse = [&](const std::string& why)
    {
        return ToolError("cannot write " + finalPath + ": " + why);
    };
    // What the name leads to as the kernel follows it: a link into /proc
    // (/dev/stdout) may lead to a pipe that has no name to follow.
    struct stat named
    {
    };
    if (::stat(finalPath.c_str(), &named) == 0)
    {
        if (S_ISDIR(named.st_mode))
            throw refuse("it is a folder");
        if (!S_ISREG(named.st_mode))
            throw refuse("it is not a regular file (standard output is -)");
    }
    struct stat existing
    {
    };
    const bool exists = ::stat(writtenPath.c_str(), &existing) == 0;
    if (exists && ::access(writtenPath.c_str(), W_OK) != 0)
        throw refuse(std::strerror(errno));
    const std::string folder = folderOf(writtenPath);
    struct stat folderStatus
    {
    };
    if (!folder.empty() && ::stat(folder.c_str(), &folderStatus) != 0)
        throw refuse(errno == ENOENT    ? "the folder " + folder + " does not exist"
                     : errno == ENOTDIR ? folder + " is not a folder"
                                        : std::string(std::strerror(errno)));

    // Registered before it exists, so that no signal can leave it behind.
    registerPending(temporaryPath);
    fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        const int error = errno;
        unregisterPending(temporaryPath);
        throw refuse(std::strerror(error));
    }
    if (exists)
    {
        ::fchmod(fd, existing.st_mode & 07777);
        // Only the owner's own group or root may keep the owner and group:
        // where that is not allowed, the file becomes the user's.
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0)
            errno = 0;
    }
}

PendingFile::~PendingFile()
{
    if (fd >= 0)
        ::close(fd);
    if (!committed)
        ::unlink(temporaryPath.c_str());
    unregisterPending(temporaryPath);
}

void PendingFile::commit()
{
    if (fd >= 0 && ::close(fd) != 0)
    {
        fd = -1;
        throw ToolError("cannot write " + finalPath + ": " + std::strerror(errno));
    }
    fd = -1;
    if (std::rename(temporaryPath.c_str(), writtenPath.c_str()) != 0)
        throw ToolError("cannot write " + finalPath + ": " + std::strerror(errno));
    committed = true;
}

} // namespace ferrovane::host

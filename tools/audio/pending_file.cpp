#include "audio/pending_file.h"

#include "common/tool_error.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <optional>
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

std::string baseOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.part-PID", or with "-N" after it for the Nth try. A long NAME is cut
// (at a character's start) so that the whole stays within what the folder's
// file system takes in one name.
std::string temporaryNameFor(const std::string& path, int attempt)
{
    const std::string folder = folderOf(path);
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
    const std::string suffix =
        ".part-" + std::to_string(::getpid()) + (attempt == 0 ? "" : "-" + std::to_string(attempt));
    std::string base = baseOf(path);
    if (1 + base.size() + suffix.size() > room)
    {
        std::size_t keep = room > 1 + suffix.size() ? room - 1 - suffix.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
            --keep;
        base.resize(keep);
    }
    return folder + "." + base + suffix;
}

std::string folderShown(const std::string& folder)
{
    return folder.empty() ? "the current folder" : "the folder " + folder;
}

// The kernel's reason a name cannot be used, in the tool's words where its
// own text would puzzle.
std::string nameProblem(int error)
{
    switch (error)
    {
    case ENAMETOOLONG:
        return "the name is longer than the file system takes";
    case ELOOP:
        return "its symbolic links lead round in a loop";
    default:
        return std::strerror(error);
    }
}

ToolError refusal(const std::string& finalPath, const std::string& why)
{
    return ToolError("cannot write " + finalPath + ": " + why);
}

// What stands where the file goes: refused unless a regular file or
// nothing stands there, in a folder that exists. The file that stands
// there, if any.
std::optional<struct stat> checkDestination(const std::string& finalPath,
                                            const std::string& writtenPath)
{
    // What the name leads to as the kernel follows it: a link into /proc
    // (/dev/stdout) may lead to a pipe that has no name to follow.
    struct stat named
    {
    };
    if (::stat(finalPath.c_str(), &named) == 0)
    {
        if (S_ISDIR(named.st_mode))
            throw refusal(finalPath, "it is a folder");
        if (!S_ISREG(named.st_mode))
            throw refusal(finalPath, "it is not a regular file (standard output is -)");
    }
    else if (errno == ENAMETOOLONG || errno == ELOOP)
        throw refusal(finalPath, nameProblem(errno));
    struct stat existing
    {
    };
    const bool exists = ::stat(writtenPath.c_str(), &existing) == 0;
    if (exists && ::access(writtenPath.c_str(), W_OK) != 0)
        throw refusal(finalPath, std::strerror(errno));
    const std::string folder = folderOf(writtenPath);
    struct stat folderStatus
    {
    };
    if (!folder.empty() && ::stat(folder.c_str(), &folderStatus) != 0)
        throw refusal(finalPath, errno == ENOENT    ? "the folder " + folder + " does not exist"
                                 : errno == ENOTDIR ? folder + " is not a folder"
                                                    : nameProblem(errno));
    if (!exists)
        return std::nullopt;
    return existing;
}

// Creates the temporary file beside `writtenPath`, registered for removal;
// its descriptor, and its name in `temporaryPath`.
int createTemporary(const std::string& finalPath, const std::string& writtenPath, bool exists,
                    std::string& temporaryPath)
{
    // A name left by an earlier run under the same process ID, or another
    // pending file whose long name was cut alike, takes the next try.
    constexpr int kAttempts = 16;
    for (int attempt = 0;; ++attempt)
    {
        temporaryPath = temporaryNameFor(writtenPath, attempt);
        // Registered before it exists, so that no signal can leave it behind.
        registerPending(temporaryPath);
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        const int error = errno;
        unregisterPending(temporaryPath);
        if (error == EEXIST && attempt + 1 < kAttempts)
            continue;
        // The file itself may be written, but it is replaced through a new
        // file beside it, which the folder does not allow.
        if (exists && error == EACCES)
            throw refusal(finalPath,
                          folderShown(folderOf(writtenPath)) +
                              " does not allow new files, and the file is written under a "
                              "temporary name beside it and then renamed, so that it is never "
                              "left half written; allow new files there, or write elsewhere and "
                              "copy");
        throw refusal(finalPath, std::strerror(error));
    }
}

// The mode, owner and group of the file replaced.
void keepOwnerAndMode(int fd, const struct stat& existing)
{
    ::fchmod(fd, existing.st_mode & 07777);
    // Only the owner's own group or root may keep the owner and group:
    // where that is not allowed, the file becomes the user's.
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0)
        errno = 0;
}

} // namespace

PendingFile::PendingFile(std::string finalPath_)
    : finalPath(std::move(finalPath_))
    , writtenPath(followLinks(finalPath))
{
    const std::optional<struct stat> existing = checkDestination(finalPath, writtenPath);
    fd = createTemporary(finalPath, writtenPath, existing.has_value(), temporaryPath);
    if (existing)
        keepOwnerAndMode(fd, *existing);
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

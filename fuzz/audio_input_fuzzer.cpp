// Any bytes as the audio file that the command-line host reads: opened and
// read block by block as its commands read their input, from a file (which
// can seek) or from standard input through a pipe (which cannot); the two
// find a truncated file in different ways. The first byte chooses: bit 0 the
// pipe, the rest the file's extension (none, or one of the types the host
// knows). Checked: nothing crashes, leaks or reads outside its buffers; a
// file that cannot be used fails with a ToolError and nothing else; no read
// gives more frames than asked, nor more than the header promised; and
// whatever the source ends short of that promise, cut off or dropped by the
// decoder, it counts as missing, for the host to warn about.
#include "fuzz_check.h"
#include "audio/audio_source.h"
#include "audio/file_formats.h"
#include "common/tool_error.h"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace ferrovane::host;

namespace
{

constexpr std::size_t kBlockFrames = 4096;

// Reads the whole source as the commands do; false when it fails.
bool readAll(AudioFileSource& source)
{
    std::vector<std::vector<float>> channels(source.channelCount(),
                                             std::vector<float>(kBlockFrames));
    std::vector<float*> pointers;
    for (auto& channel : channels)
        pointers.push_back(channel.data());
    const std::optional<std::size_t> promised = source.promisedFrames();
    std::size_t total = 0;
    try
    {
        while (const std::size_t got = source.read(pointers.data(), kBlockFrames))
        {
            FUZZ_CHECK(got <= kBlockFrames);
            total += got;
        }
    }
    catch (const ToolError&)
    {
        return false;
    }
    if (std::getenv("FERROVANE_FUZZ_TRACE") != nullptr)
        std::fprintf(stderr, "audio_input: %zu frames read of %zd promised, %zu missing\n", total,
                     promised ? static_cast<ssize_t>(*promised) : -1, source.missingFrames());
    // Whatever ends before the header's promise is counted as missing.
    if (promised)
    {
        FUZZ_CHECK(total <= *promised);
        FUZZ_CHECK(total + source.missingFrames() >= *promised);
    }
    return true;
}

// A folder of this process's own for the input file, removed at exit.
struct InputFolder
{
    InputFolder()
        : path(std::filesystem::temp_directory_path() /
               ("ferrovane-audio-input-fuzzer-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~InputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

std::string pathFor(unsigned extensionChoice)
{
    static const InputFolder folder;
    const std::vector<FileType>& types = fileTypes();
    const unsigned choice = extensionChoice % (types.size() + 1);
    return (folder.path / (choice == 0 ? "input" : "input." + types[choice - 1].extensions.front()))
        .string();
}

void fromFile(const std::string& path, const uint8_t* data, std::size_t size)
{
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        FUZZ_CHECK(file.good());
    }
    try
    {
        AudioFileSource source(path);
        readAll(source);
    }
    catch (const ToolError&)
    {
    }
    std::filesystem::remove(path);
}

// Standard input is a pipe that a second thread fills and closes.
void fromPipe(const uint8_t* data, std::size_t size)
{
    int ends[2];
    FUZZ_CHECK(::pipe(ends) == 0);
    const int savedInput = ::dup(STDIN_FILENO);
    FUZZ_CHECK(savedInput >= 0 && ::dup2(ends[0], STDIN_FILENO) == STDIN_FILENO);
    ::close(ends[0]);
    std::thread writer(
        [&]
        {
            std::size_t done = 0;
            while (done < size)
            {
                const ssize_t n = ::write(ends[1], data + done, size - done);
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            ::close(ends[1]);
        });
    try
    {
        AudioFileSource source("-");
        readAll(source);
    }
    catch (const ToolError&)
    {
    }
    // A reader that stopped early leaves the writer to fail on a closed pipe.
    FUZZ_CHECK(::dup2(savedInput, STDIN_FILENO) == STDIN_FILENO);
    ::close(savedInput);
    writer.join();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::signal(SIGPIPE, SIG_IGN);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) != 0)
        fromPipe(data + 1, size - 1);
    else
        fromFile(pathFor(data[0] >> 1), data + 1, size - 1);
    return 0;
}

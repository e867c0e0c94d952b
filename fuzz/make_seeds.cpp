// Writes the seed corpus of every fuzzer into <folder>/<fuzzer>/: states that
// the component and the controller save, presets made of them, the texts the
// parameters show, and host sessions as a host runs them. Everything is made
// by the real code, so the seeds follow it when a format changes.
#include "class_ids.h"
#include "component/qtz_effect.h"
#include "controller/qtz_controller.h"
#include "host_calls.h"
#include "parameter_ids.h"
#include "audio/audio_buffer.h"
#include "audio/audio_sink.h"
#include "audio/file_formats.h"
#include "plugin/preset_file.h"

#include "base/smartpointer.h"
#include "hosting/hostapplication.h"
#include "hosting/memorystream.h"
#include "hosting/parameterchanges.h"
#include "hosting/processbuffers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using ferrovane::fuzz::HostCall;
using Bytes = std::vector<uint8>;

namespace
{

std::filesystem::path root;

void writeSeed(const std::string& fuzzer, const std::string& name, const Bytes& bytes)
{
    const std::filesystem::path folder = root / fuzzer;
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + (folder / name).string());
}

struct Settings
{
    const char* name;
    double drive;
    bool bypass, hq, bw;
};

const Settings kSettings[] = {{"fresh", 0.5, false, false, false},
                              {"hq_bw", 0.75, false, true, true},
                              {"hq", 0.1, false, true, false},
                              {"bw", 1.0, false, false, true},
                              {"bypass", 0.0, true, false, false}};

// The state a component saves after a block that set these values.
Bytes componentState(const Settings& settings)
{
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<FUnknown> object = owned(QTZ_Effect::createInstance(nullptr));
    FUnknownPtr<IComponent> component(object.get());
    FUnknownPtr<IAudioProcessor> processor(object.get());
    component->initialize(host->unknownCast());
    Hosting::ProcessBuffers buffers(2, 4, Hosting::BufferLayout::kSeparate);
    Hosting::ParameterChanges changes;
    changes.addChange(kDriveId, 0, settings.drive);
    changes.addChange(kBypassId, 0, settings.bypass ? 1.0 : 0.0);
    changes.addChange(kHQId, 0, settings.hq ? 1.0 : 0.0);
    changes.addChange(kBWId, 0, settings.bw ? 1.0 : 0.0);
    buffers.data().inputParameterChanges = &changes;
    processor->process(buffers.data());
    IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
    component->getState(stream);
    component->terminate();
    return stream->getData();
}

Bytes controllerState()
{
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<QTZ_Controller> controller = owned(new QTZ_Controller);
    controller->initialize(host->unknownCast());
    IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
    controller->getState(stream);
    controller->terminate();
    return stream->getData();
}

Bytes utf16(const std::u16string& text)
{
    Bytes bytes;
    for (char16_t unit : text)
        bytes.insert(bytes.end(), {static_cast<uint8>(unit & 0xFF), static_cast<uint8>(unit >> 8)});
    return bytes;
}

void parameterTexts()
{
    IPtr<Hosting::HostApplication> host = owned(new Hosting::HostApplication);
    IPtr<QTZ_Controller> controller = owned(new QTZ_Controller);
    controller->initialize(host->unknownCast());
    int seed = 0;
    for (int32 index = 0; index < controller->getParameterCount(); ++index)
    {
        ParameterInfo info{};
        controller->getParameterInfo(index, info);
        for (double value : {0.0, 0.25, 0.5, 0.51, 1.0})
        {
            String128 text{};
            controller->getParamStringByValue(info.id, value, text);
            Bytes bytes = {1}; // terminated
            const Bytes units = utf16(text);
            bytes.insert(bytes.end(), units.begin(), units.end());
            writeSeed("parameter_text", "text_" + std::to_string(seed++), bytes);
        }
    }
    for (const std::u16string& text : {std::u16string(u"6 dB"), std::u16string(u"3,5"),
                                       std::u16string(u"-100"), std::u16string(u"1")})
    {
        Bytes bytes = {1};
        const Bytes units = utf16(text);
        bytes.insert(bytes.end(), units.begin(), units.end());
        writeSeed("parameter_text", "text_" + std::to_string(seed++), bytes);
    }
    controller->terminate();
}

// A host session in the host-sequence fuzzer's call encoding.
class Session
{
public:
    Session& call(HostCall which, std::initializer_list<uint8> arguments = {})
    {
        bytes.push_back(static_cast<uint8>(which));
        bytes.insert(bytes.end(), arguments);
        return *this;
    }
    Session& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    // On one instruction set, one input and one output bus of `channels`
    // channels each, separate or in place, `length` samples of the plain
    // signal, and one change of each switch and Drive.
    Session& process(uint8 set, uint8 channels, bool inPlace, uint8 length,
                     const Settings& settings)
    {
        call(HostCall::kProcess, {set, 1, 1, channels, 0, channels, 0, 1, length});
        for (uint8 c = 0; c < channels; ++c)
            bytes.push_back(0); // own buffer
        for (uint8 c = 0; c < channels; ++c)
            bytes.push_back(inPlace ? 2 : 0);
        bytes.insert(bytes.end(), {0, 0}); // level 1, nothing replaced
        bytes.push_back(4 << 1);           // four queues of one point each
        const struct
        {
            uint8 idChoice;
            double value;
        } points[] = {{0, settings.drive},
                      {1, settings.bypass ? 1.0 : 0.0},
                      {2, settings.hq ? 1.0 : 0.0},
                      {3, settings.bw ? 1.0 : 0.0}};
        const auto rawDouble = static_cast<uint8>(std::size(ferrovane::fuzz::kPointValues) + 1);
        for (const auto& point : points)
        {
            bytes.insert(bytes.end(), {point.idChoice, 1, 0, 0, rawDouble});
            uint8 value[sizeof(double)];
            std::memcpy(value, &point.value, sizeof value);
            bytes.insert(bytes.end(), value, value + sizeof value);
        }
        return *this;
    }
    Bytes bytes;
};

void hostSessions(const Bytes& savedState)
{
    const auto setUp = [](uint8 arrangement)
    {
        Session session;
        session.call(HostCall::kInitialize, {0})
            .call(HostCall::kInitializeController, {0})
            .call(HostCall::kConnect)
            .call(HostCall::kSetBusArrangements, {1, 1, arrangement, arrangement})
            // Realtime, 32-bit, 512 samples, 48 kHz.
            .call(HostCall::kSetupProcessing, {0, 0, 0, 0, 0, 32})
            .raw({0, 0, 0, 0, 0, 0x70, 0xE7, 0x40})
            .call(HostCall::kMirrorState)
            .call(HostCall::kSetActive, {1})
            .call(HostCall::kSetProcessing, {1});
        return session;
    };
    const auto tearDown = [](Session& session)
    {
        session.call(HostCall::kSetProcessing, {0})
            .call(HostCall::kSetActive, {0})
            .call(HostCall::kGetState, {0})
            .call(HostCall::kTerminate)
            .call(HostCall::kTerminateController)
            .call(HostCall::kRelease)
            .call(HostCall::kReleaseController);
    };
    for (uint8 channels : {uint8{1}, uint8{2}})
        for (bool inPlace : {false, true})
        {
            Session session = setUp(channels == 1 ? 0 : 1);
            uint8 set = 0;
            for (const Settings& settings : kSettings)
                session.process(set++, channels, inPlace, 64, settings);
            session.call(HostCall::kSetState, {0, static_cast<uint8>(savedState.size())})
                .raw(savedState)
                .process(set, channels, inPlace, 64, kSettings[0]);
            tearDown(session);
            writeSeed("host_sequence",
                      std::string(channels == 1 ? "mono" : "stereo") +
                          (inPlace ? "_in_place" : "_separate"),
                      session.bytes);
        }
}

} // namespace

// Every file type and sample format the command-line host writes, as a
// file and through a pipe, whole and cut short inside its audio.
void audioFiles()
{
    using namespace ferrovane::host;
    const std::filesystem::path folder = root / "audio_input_files";
    std::filesystem::create_directories(folder);
    AudioBuffer audio;
    for (int c = 0; c < 2; ++c)
    {
        audio.channels.emplace_back();
        for (int k = 0; k < 300; ++k)
            audio.channels.back().push_back(0.8f *
                                            std::sin(0.05f * static_cast<float>(k * (c + 1))));
    }
    const std::vector<FileType>& types = fileTypes();
    for (std::size_t t = 0; t < types.size(); ++t)
    {
        const FileType& type = types[t];
        std::vector<std::optional<SampleFormat>> samples(type.sampleFormats.begin(),
                                                         type.sampleFormats.end());
        if (samples.empty())
            samples.push_back(std::nullopt);
        for (std::size_t f = 0; f < samples.size(); ++f)
        {
            const std::optional<SampleFormat>& sample = samples[f];
            const std::string name = type.extensions.front() + "_" + std::to_string(f);
            const std::string path = (folder / ("seed." + type.extensions.front())).string();
            {
                AudioFileSink sink(path, type, sample, audio.sampleRate, audio.channelCount(),
                                   audio.frameCount(), std::nullopt);
                const float* channels[] = {audio.channels[0].data(), audio.channels[1].data()};
                sink.write(channels, audio.frameCount());
                sink.finish();
            }
            std::ifstream in(path, std::ios::binary);
            const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // The first byte: bit 0 the pipe, the rest the extension's place among the types.
            const auto extension = static_cast<uint8>((t + 1) << 1);
            for (bool pipe : {false, true})
                for (bool whole : {true, false})
                {
                    Bytes seed = {static_cast<uint8>(extension | (pipe ? 1 : 0))};
                    seed.insert(seed.end(), file.begin(),
                                file.begin() + static_cast<std::ptrdiff_t>(
                                                   whole ? file.size() : file.size() * 3 / 4));
                    writeSeed("audio_input",
                              name + (pipe ? "_pipe" : "_file") + (whole ? "" : "_cut"), seed);
                }
        }
    }
    std::filesystem::remove_all(folder);
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("usage: make_seeds <corpus folder>\n", stderr);
        return 2;
    }
    root = argv[1];
    try
    {
        const Bytes controller = controllerState();
        char8 classId[33]{};
        ferrovane::QTZ_EffectUID.toString(classId);
        for (const Settings& settings : kSettings)
        {
            const Bytes component = componentState(settings);
            writeSeed("component_state", settings.name, component);

            Bytes both = {0, 0, static_cast<uint8>(component.size())};
            both.insert(both.end(), component.begin(), component.end());
            both.insert(both.end(), controller.begin(), controller.end());
            writeSeed("controller_state", settings.name, both);

            writeSeed("preset_file", settings.name,
                      ferrovane::host::encodePreset({classId, component, controller}));
            writeSeed("preset_file", std::string(settings.name) + "_component_only",
                      ferrovane::host::encodePreset({classId, component, std::nullopt}));
        }
        parameterTexts();
        hostSessions(componentState(kSettings[1]));
        audioFiles();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}

// The built Ferrovane.clap through the CLAP interface, loaded as a host
// loads it: the factory's descriptors, the extensions and their answers,
// the thread rule, parameter texts against the VST 3 controller's, the
// state and its refusals, flush, and activation cycles.
#include "clap_test_host.h"

#include "base/ustring.h"
#include "clap/ext/audio_ports.h"
#include "clap/ext/latency.h"
#include "clap/ext/render.h"
#include "clap/ext/state.h"
#include "clap/ext/tail.h"
#include "clap/plugin_features.h"
#include "controller/qtz_controller.h"
#include "drive_text_scale.h"
#include "dsp/clipper_engine.h"
#include "module/module_identity.h"
#include "parameter_table.h"

#include <cmath>
#include <limits>

namespace
{

using namespace clap_test;

// The ids are the keys for create_plugin, and the factory test expects descriptor 0 to carry the
// stereo id and descriptor 1 the mono one.
constexpr char kStereoId[] = "example.vornhage.ferrovane.stereo";
constexpr char kMonoId[] = "example.vornhage.ferrovane.mono";
#if defined(_WIN32)
constexpr bool kRunLoopExtensions = false;
#else
// Compared with whether the plug-in answers for the timer and descriptor extensions, so an
// extension present where it should be absent fails as well as a missing one.
constexpr bool kRunLoopExtensions = true;
#endif

// Walks the descriptor's null-terminated array and copies each entry into a std::string, so a
// comparison looks at the text and not at pointers. A null array gives an empty vector.
std::vector<std::string> featuresOf(const clap_plugin_descriptor_t& descriptor)
{
    std::vector<std::string> features;
    for (const char* const* feature = descriptor.features; feature && *feature; ++feature)
        features.emplace_back(*feature);
    return features;
}

// Pins the factory's order as well as its content: index 0 is stereo, index 1 is mono, and index
// 2, the first one out of range, must give null.
TEST(ClapModuleTest, FactoryDescribesStereoAndMono)
{
    Module module;
    ASSERT_NE(module.factory, nullptr);
    // An unknown factory id must be answered with null, since a host asks for factories that a
    // module may not have.
    EXPECT_EQ(module.entry->get_factory("clap.something-else"), nullptr);
    ASSERT_EQ(module.factory->get_plugin_count(module.factory), 2u);
    EXPECT_EQ(module.factory->get_plugin_descriptor(module.factory, 2), nullptr);
    const struct
    {
        const char* id;
        const char* name;
        const char* layout;
    } expected[] = {{kStereoId, "Ferrovane", CLAP_PLUGIN_FEATURE_STEREO},
                    {kMonoId, "Ferrovane Mono", CLAP_PLUGIN_FEATURE_MONO}};
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const clap_plugin_descriptor_t* descriptor =
            module.factory->get_plugin_descriptor(module.factory, i);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_TRUE(clapVersionIsCompatible(descriptor->clap_version));
        EXPECT_STREQ(descriptor->id, expected[i].id);
        EXPECT_STREQ(descriptor->name, expected[i].name);
        EXPECT_STREQ(descriptor->vendor, FERROVANE_VENDOR);
        EXPECT_STREQ(descriptor->url, FERROVANE_HOMEPAGE);
        EXPECT_STREQ(descriptor->version, FERROVANE_MODULE_VERSION);
        // The vectors are compared element by element, so the order of the features counts: the
        // two shared ones first, the channel layout last.
        EXPECT_EQ(featuresOf(*descriptor),
                  (std::vector<std::string>{"audio-effect", "distortion", expected[i].layout}));
    }
    // Both refusals below change one argument of an otherwise usable call: first an id the factory
    // does not list, then a known id with no host.
    Host host;
    EXPECT_EQ(module.factory->create_plugin(module.factory, &host.host, "com.other.plugin"),
              nullptr);
    EXPECT_EQ(module.factory->create_plugin(module.factory, nullptr, kStereoId), nullptr);
}

// Runs the same checks on both variants; only the channel count and the port type differ between
// them. Asking for an extension as void tests its presence without using its functions.
TEST(ClapModuleTest, ExtensionsAndPortsAreTheVariants)
{
    Module module;
    Host host;
    for (const auto& [id, channels, type] :
         {std::tuple{kStereoId, 2u, CLAP_PORT_STEREO}, std::tuple{kMonoId, 1u, CLAP_PORT_MONO}})
    {
        Instance instance(module, host, id);
        for (const char* name : {CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE,
                                 CLAP_EXT_LATENCY, CLAP_EXT_TAIL, CLAP_EXT_RENDER, CLAP_EXT_GUI})
            EXPECT_NE(instance.extension<void>(name), nullptr) << name;
        // The editor runs on the host's loop through these on Linux only;
        // on Windows the thread's messages drive it.
        for (const char* name : {CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_POSIX_FD_SUPPORT})
            EXPECT_EQ(instance.extension<void>(name) != nullptr, kRunLoopExtensions) << name;
        EXPECT_EQ(instance.extension<void>("clap.note-ports"), nullptr);

        const auto* ports = instance.extension<clap_plugin_audio_ports_t>(CLAP_EXT_AUDIO_PORTS);
        for (bool input : {true, false})
        {
            // One port in each direction, so index 0 is the only valid one and index 1 must be
            // refused further down.
            ASSERT_EQ(ports->count(instance.plugin, input), 1u);
            clap_audio_port_info_t info{};
            ASSERT_TRUE(ports->get(instance.plugin, 0, input, &info));
            EXPECT_EQ(info.id, 0u);
            // An exact comparison: a further flag, such as one offering 64-bit samples, would fail
            // here.
            EXPECT_EQ(info.flags, CLAP_AUDIO_PORT_IS_MAIN);
            EXPECT_EQ(info.channel_count, channels);
            EXPECT_STREQ(info.port_type, type);
            // The pair is named by port id. Both directions use id 0, so each port names its
            // opposite, and a host may give the two one buffer.
            EXPECT_EQ(info.in_place_pair, 0u);
            EXPECT_FALSE(ports->get(instance.plugin, 1, input, &info));
        }
        EXPECT_EQ(instance.extension<clap_plugin_latency_t>(CLAP_EXT_LATENCY)->get(instance.plugin),
                  0u);
        EXPECT_EQ(instance.extension<clap_plugin_tail_t>(CLAP_EXT_TAIL)->get(instance.plugin), 0u);
        const auto* render = instance.extension<clap_plugin_render_t>(CLAP_EXT_RENDER);
        EXPECT_FALSE(render->has_hard_realtime_requirement(instance.plugin));
        EXPECT_TRUE(render->set(instance.plugin, CLAP_RENDER_OFFLINE));
        // 7 is neither the realtime nor the offline mode, so the plug-in must refuse it and not
        // take every non-zero value as offline.
        EXPECT_FALSE(render->set(instance.plugin, 7));
    }
}

// Index and id are different things here: indices 0 to 3 give the ids 0, 3, 4 and 2. Hosts store
// the ids in projects and automation, so a change to this table changes what existing projects
// refer to.
TEST(ClapModuleTest, ParametersAreTheTables)
{
    Module module;
    Host host;
    Instance instance(module, host, kStereoId);
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    ASSERT_EQ(params->count(instance.plugin), 4u);
    const struct
    {
        clap_id id;
        const char* name;
        std::uint32_t flags;
        double min, max, defaultValue;
    } expected[] = {
        {0, "Drive", CLAP_PARAM_IS_AUTOMATABLE, -18.0, 18.0, 0.0},
        {3, "HQ", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED, 0.0, 1.0, 0.0},
        {4, "BW", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED, 0.0, 1.0, 0.0},
        {2, "Bypass", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED | CLAP_PARAM_IS_BYPASS, 0.0,
         1.0, 0.0},
    };
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(instance.plugin, i, &info));
        EXPECT_EQ(info.id, expected[i].id);
        EXPECT_STREQ(info.name, expected[i].name);
        EXPECT_STREQ(info.module, "");
        EXPECT_EQ(info.flags, expected[i].flags) << info.name;
        EXPECT_EQ(info.min_value, expected[i].min);
        EXPECT_EQ(info.max_value, expected[i].max);
        EXPECT_EQ(info.default_value, expected[i].defaultValue);
        // Starts at -1, which is no parameter's default, so a get_value that returns true without
        // writing the value is caught.
        double value = -1.0;
        ASSERT_TRUE(params->get_value(instance.plugin, info.id, &value));
        EXPECT_EQ(value, expected[i].defaultValue);
    }
    clap_param_info_t info{};
    EXPECT_FALSE(params->get_info(instance.plugin, 4, &info));
    // Id 1 lies between used ids but belongs to no parameter, so it must be refused although it is
    // smaller than the count of 4.
    double value = 0.0;
    EXPECT_FALSE(params->get_value(instance.plugin, 1, &value));
}

// The VST 3 controller's text of a normalized value, in UTF-8.
std::string vst3Text(Steinberg::Vst::QTZ_Controller& controller, std::uint32_t id,
                     double normalized)
{
    // The text has at most 128 UTF-16 units, and a unit takes at most 3 bytes in UTF-8, so 384
    // bytes suffice and the buffer of 512 cannot cut it short.
    Steinberg::Vst::String128 text{};
    EXPECT_EQ(controller.getParamStringByValue(id, normalized, text), Steinberg::kResultOk);
    char utf8[512];
    Steinberg::utf16ToUtf8(utf8, sizeof utf8, text);
    return utf8;
}

// Uses the VST 3 controller as the reference in both directions, value to text and text to value.
// No expected texts are written down, so a deliberate change of format has to reach both sides to
// keep this passing.
TEST(ClapModuleTest, TextsAreTheVst3Controllers)
{
    using namespace ferrovane;
    Module module;
    Host host;
    Instance instance(module, host, kStereoId);
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    Steinberg::Vst::QTZ_Controller controller;
    ASSERT_EQ(controller.initialize(nullptr), Steinberg::kResultOk);

    // Values as the host holds them: the plain values the plug-in reports.
    const double driveNormalized[] = {0.0, 0.25, 0.5, 0.5034722222222222, 0.77, 1.0};
    // The two interfaces take different scales: the controller gets the normalized value, the
    // plug-in the plain one converted from it. Normalized 0.5, for instance, is plain 0.0, and 1.0
    // is 18.0.
    for (double normalized : driveNormalized)
    {
        char text[64];
        ASSERT_TRUE(params->value_to_text(instance.plugin, 0, driveTextFromNormalized(normalized),
                                          text, sizeof text));
        EXPECT_EQ(text, vst3Text(controller, 0, normalized));
    }
    // The switches need no conversion, because 0 and 1 mean the same on the plain and the
    // normalized scale.
    for (std::uint32_t id : {2u, 3u, 4u})
        for (double value : {0.0, 1.0})
        {
            char text[64];
            ASSERT_TRUE(params->value_to_text(instance.plugin, id, value, text, sizeof text));
            EXPECT_EQ(text, vst3Text(controller, id, value));
        }
    char small[4];
    // "-12.5" alone has five characters, so four bytes cannot hold the text and its terminator.
    // The call must fail and not hand back a shortened number.
    EXPECT_FALSE(params->value_to_text(instance.plugin, 0, -12.5, small, sizeof small));
    EXPECT_FALSE(params->value_to_text(instance.plugin, 1, 0.0, small, sizeof small));

    // Holds spellings with a sign, a comma, a unit, mixed case and out-of-range numbers, and one
    // that is no number. Whether each is readable is not stated; the controller decides.
    const struct
    {
        std::uint32_t id;
        const char* text;
    } texts[] = {{0, "3.5"}, {0, "-20"}, {0, "12,25 dB"}, {0, "abc"}, {0, "+7.775"},
                 {3, "on"},  {3, "off"}, {3, "On"},       {4, "on"},  {2, "1"},
                 {2, "0.5"}, {2, "0.7"}, {2, "Off"}};
    for (const auto& [id, text] : texts)
    {
        Steinberg::Vst::String128 wide{};
        Steinberg::utf8ToUtf16(wide, Steinberg::kString128Units, text);
        double vst3 = -1.0;
        const bool vst3Read =
            controller.getParamValueByString(id, wide, vst3) == Steinberg::kResultOk;
        double plain = -1.0;
        // Both readers must accept or both refuse. An assertion and not an expectation, because
        // the values compared next mean nothing if only one side read the text.
        ASSERT_EQ(params->text_to_value(instance.plugin, id, text, &plain), vst3Read) << text;
        if (!vst3Read)
            continue;
        // Drive is compared on the normalized scale, so the plug-in's plain value is converted
        // first. For a switch the controller may give a value between 0 and 1, as "0.7" could,
        // while the plug-in must report exactly 0 or 1; switchIsOn settles which.
        if (id == 0)
            EXPECT_EQ(normalizedFromDriveText(plain), vst3) << text;
        else
            EXPECT_EQ(plain, switchIsOn(vst3) ? 1.0 : 0.0) << text;
    }
    controller.terminate();
}

// No second thread is started. The plug-in learns its thread from the host's thread check, so
// clearing mainThread makes these same calls look as if they came from elsewhere.
TEST(ClapModuleTest, MainThreadCallsFromAnotherThreadAreRefused)
{
    Module module;
    Host host;
    Instance instance(module, host, kStereoId);
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    const auto* state = instance.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    host.mainThread = false;
    double value = 0.0;
    // count has no way to report an error, so its refusal is 0 parameters, although the plug-in
    // has four.
    EXPECT_EQ(params->count(instance.plugin), 0u);
    EXPECT_FALSE(params->get_value(instance.plugin, 0, &value));
    ByteStream stream;
    EXPECT_FALSE(state->save(instance.plugin, &stream.out));
    EXPECT_FALSE(instance.plugin->activate(instance.plugin, 48000.0, 1, 512));
    // Set back before the accepted activation, and before the instance is destroyed at the end of
    // the test, which is a main-thread call too.
    host.mainThread = true;
    EXPECT_TRUE(instance.plugin->activate(instance.plugin, 48000.0, 1, 512));
    // A second activation without a deactivation in between is refused, and the first one stays in
    // force until deactivate.
    EXPECT_FALSE(instance.plugin->activate(instance.plugin, 48000.0, 1, 512));
    instance.plugin->deactivate(instance.plugin);
}

// The values the plug-in reports, in the table's order.
std::vector<double> valuesOf(const Instance& instance)
{
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    std::vector<double> values;
    for (clap_id id : {0u, 3u, 4u, 2u})
    {
        // NaN equals nothing, itself included, so a value that get_value left unwritten can never
        // match in a later comparison of two such vectors.
        double value = std::numeric_limits<double>::quiet_NaN();
        EXPECT_TRUE(params->get_value(instance.plugin, id, &value));
        values.push_back(value);
    }
    return values;
}

// Applies changes with flush alone, with no activation before it. The second flush shows that
// values persist: parameters it does not mention keep what the first one set.
TEST(ClapModuleTest, FlushAppliesEventsWhileNotProcessing)
{
    Module module;
    Host host;
    Instance instance(module, host, kMonoId);
    const auto* params = instance.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    InputEvents in;
    in.addValue(0, 0, 9.0);
    in.addValue(0, 3, 1.0);
    in.addValue(5, 2, 1.0);
    // This comes after the valid 9.0 for the same parameter, so a NaN that was taken would show in
    // the result. The next event names id 9, which no parameter has, and must be passed over.
    in.addValue(5, 0, std::numeric_limits<double>::quiet_NaN());
    in.addValue(6, 9, 1.0);
    OutputEvents out;
    params->flush(instance.plugin, &in.list, &out.list);
    // In the order of valuesOf, not of the events: Drive 9, HQ 1, BW 0, Bypass 1. BW got no event
    // and stays at its default.
    EXPECT_EQ(valuesOf(instance), (std::vector<double>{9.0, 1.0, 0.0, 1.0}));
    // Changes that came from the host must not be sent back to it as if the user had made them.
    EXPECT_TRUE(out.pushed.empty());
    // Beyond the scale is held to it; a value for one note is not ours.
    InputEvents more;
    more.addValue(0, 0, 40.0);
    more.addValue(0, 4, 1.0);
    // addValue writes -1, meaning every note. Setting 3 turns this into a value for a single note,
    // so BW must remain 0.
    more.events.back().note_id = 3;
    params->flush(instance.plugin, &more.list, nullptr);
    EXPECT_EQ(valuesOf(instance), (std::vector<double>{18.0, 1.0, 0.0, 1.0}));
}

// Saves from a stereo instance and loads into a mono one, so the state must not depend on the
// variant. The refused inputs come first, while the loaded instance still has its defaults and the
// slightest change would show.
TEST(ClapModuleTest, StateRoundTripsAndRefusesWhatIsNotOurs)
{
    Module module;
    Host host;
    Instance saved(module, host, kStereoId);
    const auto* params = saved.extension<clap_plugin_params_t>(CLAP_EXT_PARAMS);
    const auto* state = saved.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    InputEvents in;
    in.addValue(0, 0, -6.5);
    in.addValue(0, 4, 1.0);
    in.addValue(0, 2, 1.0);
    params->flush(saved.plugin, &in.list, nullptr);
    // With 3 bytes a call, the 28 bytes need at least ten writes, so a save that ignores the
    // returned count would leave the state incomplete.
    ByteStream stream({}, 3);
    ASSERT_TRUE(state->save(saved.plugin, &stream.out));
    ASSERT_EQ(stream.bytes.size(), 28u);
    // A four-byte tag and then the version, 1, in four bytes with the lowest first. The explicit
    // length 8 is needed because the text contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(std::string(stream.bytes.begin(), stream.bytes.begin() + 8),
              std::string("FVst\x01\0\0\0", 8));

    Instance loaded(module, host, kMonoId);
    const auto* loadedState = loaded.extension<clap_plugin_state_t>(CLAP_EXT_STATE);
    const std::vector<double> defaults = valuesOf(loaded);
    // Returns a copy of the saved bytes with one float replaced, so each refused input differs
    // from a good state in one place. Offset 8 is Drive, the first value after the header, and
    // offset 12 is the gain.
    const auto withFloat = [&](std::size_t offset, float value)
    {
        std::vector<std::uint8_t> bytes = stream.bytes;
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    };
    std::vector<std::uint8_t> otherTag = stream.bytes;
    otherTag[0] = 'X';
    std::vector<std::uint8_t> laterVersion = stream.bytes;
    // Byte 4 is the low byte of the version, so this reads as version 2 with everything else
    // unchanged.
    laterVersion[4] = 2;
    const std::vector<std::uint8_t> truncated(stream.bytes.begin(), stream.bytes.end() - 1);
    // The 20 bytes left without the header, which must be refused for lacking the tag.
    const std::vector<std::uint8_t> vst3Only(stream.bytes.begin() + 8, stream.bytes.end());
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"another plug-in's", otherTag},
        {"a later version", laterVersion},
        {"truncated", truncated},
        {"empty", {}},
        {"the bare VST 3 layout", vst3Only},
        {"a NaN Drive", withFloat(8, std::numeric_limits<float>::quiet_NaN())},
        {"an infinite gain", withFloat(12, std::numeric_limits<float>::infinity())},
        {"a gain beyond 16", withFloat(12, 16.5f)},
    };
    for (const auto& [what, bytes] : refused)
    {
        ByteStream refusedStream(bytes);
        EXPECT_FALSE(loadedState->load(loaded.plugin, &refusedStream.in)) << what;
        // A load must check the whole state before it applies any of it. The instance is not reset
        // between rounds, so this holds only if each refusal leaves every value alone.
        EXPECT_EQ(valuesOf(loaded), defaults) << what;
    }

    // The extra byte and the chunk of 5, which does not divide 28, test that load collects short
    // reads and stops at the end of its own state.
    std::vector<std::uint8_t> longer = stream.bytes;
    longer.push_back(0xEE);
    ByteStream good(longer, 5);
    ASSERT_TRUE(loadedState->load(loaded.plugin, &good.in));
    // Position counts the bytes handed out: 28 of the 29, so the trailing one is left in the
    // stream for the host.
    EXPECT_EQ(good.position, 28u);
    // Drive and its gain are kept as 32-bit floats, as the VST 3 component
    // keeps them: the saved plug-in reloaded gives the same values.
    ByteStream reload(stream.bytes);
    ASSERT_TRUE(state->load(saved.plugin, &reload.in));
    EXPECT_EQ(valuesOf(loaded), valuesOf(saved));
    EXPECT_EQ(valuesOf(loaded)[0], ferrovane::driveTextFromNormalized(static_cast<float>(
                                       ferrovane::normalizedFromDriveText(-6.5))));
    // Saving again must give identical bytes, so repeated saving and loading cannot make the
    // values drift.
    ByteStream again;
    ASSERT_TRUE(loadedState->save(loaded.plugin, &again.out));
    EXPECT_EQ(again.bytes, stream.bytes);
}

} // namespace

// The engine's parameter rules, which every format's glue relies on: values
// on the shown Drive scale, the values read back, and the saved values it
// refuses. Its block loop is held to the reference through the VST 3
// component's tests and against the other formats in the cross-format test.
#include "dsp/clipper_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ferrovane
{
namespace
{

namespace vst = Steinberg::Vst;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ClipperEngineTest, PlainValuesAreTheShownScale)
{
    struct Case
    {
        std::uint32_t id;
        double plain;
        double normalized;
    };
    const Case cases[] = {
        {vst::kDriveId, 0.0, 0.5},  {vst::kDriveId, -18.0, 0.0}, {vst::kDriveId, 18.0, 1.0},
        {vst::kDriveId, 9.0, 0.75}, {vst::kDriveId, 40.0, 1.0},  {vst::kDriveId, -kInfinity, 0.0},
        {vst::kHQId, 1.0, 1.0},     {vst::kBWId, 0.5, 0.0},      {vst::kBypassId, 0.75, 1.0},
    };
    for (const Case& c : cases)
    {
        ClipperEngine engine;
        engine.setPlain(c.id, c.plain);
        EXPECT_EQ(engine.normalized(c.id), c.normalized) << c.id << " at " << c.plain;
    }
    ClipperEngine engine;
    engine.setPlain(vst::kDriveId, 9.0);
    EXPECT_EQ(engine.values().driveGain, driveGainFromDrive(0.75));
    engine.setPlain(vst::kDriveId, kNaN);
    EXPECT_EQ(engine.normalized(vst::kDriveId), 0.75);
    EXPECT_EQ(engine.normalized(1), 0.0);
}

TEST(ClipperEngineTest, RestoreRefusesValuesThatWouldPlayNaNOrNoise)
{
    const EngineValues kept{0.25, driveGainFromDrive(0.25), true, true, false};
    const EngineValues refused[] = {
        {kNaN, 1.0, false, false, false},
        {0.5, kInfinity, false, false, false},
        {0.5, -16.5, false, false, false},
        {0.5, kNaN, false, false, false},
    };
    for (const EngineValues& values : refused)
    {
        ClipperEngine engine;
        ASSERT_TRUE(engine.restore(kept));
        EXPECT_FALSE(engine.restore(values));
        const EngineValues now = engine.values();
        EXPECT_EQ(now.drive, kept.drive);
        EXPECT_EQ(now.driveGain, kept.driveGain);
        EXPECT_TRUE(now.bypass && now.hq && !now.bw);
    }
    ClipperEngine engine;
    EXPECT_TRUE(engine.restore({0.5, -16.0, false, false, true}));
    EXPECT_EQ(engine.values().driveGain, -16.0);
    EXPECT_EQ(engine.normalized(vst::kBWId), 1.0);
}

} // namespace
} // namespace ferrovane

// EditController and EditControllerEx1 as a host sees them: parameters,
// texts, edits, handlers and units through IEditController and IUnitInfo.
#include "vst/editcontroller.h"

#include "base/smartpointer.h"
#include "base/ustring.h"
#include "hosting/hostapplication.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "support/component_handler_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Steinberg::Vst
{
namespace
{

using Hosting::ComponentHandlerRecorder;
using Hosting::HandlerCall;

constexpr ParamID kGainId = 10;
constexpr ParamID kSwitchId = 20;
constexpr ParamID kUnknownId = 99;
constexpr UnitID kGroupUnit = 7;

// A controller with one continuous and one two-state parameter and a unit.
class TestController : public EditControllerEx1
{
public:
    tresult PLUGIN_API initialize(FUnknown* context) override
    {
        const tresult result = EditControllerEx1::initialize(context);
        if (result != kResultOk)
            return result;
        addUnit(new Unit(u"Group", kGroupUnit));
        parameters.addParameter(new Parameter(u"Gain", kGainId, u"dB", 0.25, 0,
                                              ParameterInfo::kCanAutomate, kGroupUnit));
        parameters.addParameter(u"Switch", nullptr, 1, 0.0,
                                ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, kSwitchId);
        // A second parameter with a taken ID is refused.
        addedDuplicate = parameters.addParameter(u"Again", nullptr, 0, 0.0, 0, kGainId) != nullptr;
        return kResultOk;
    }
    bool addedDuplicate = true;
};

std::u16string text(const String128 s)
{
    return std::u16string(s, static_cast<size_t>(strnlen16(s, 128)));
}

class EditControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        object = owned(new TestController);
        controller = FUnknownPtr<IEditController>(object->unknownCast());
        ASSERT_TRUE(controller);
        ASSERT_EQ(controller->initialize(nullptr), kResultOk);
    }
    void TearDown() override
    {
        if (controller)
            controller->terminate();
    }

    std::u16string show(ParamID id, ParamValue value)
    {
        String128 s{};
        EXPECT_EQ(controller->getParamStringByValue(id, value, s), kResultOk);
        return text(s);
    }

    IPtr<TestController> object;
    FUnknownPtr<IEditController> controller;
};

TEST_F(EditControllerTest, AnswersItsInterfacesOnly)
{
    for (const auto* iid : {IEditController::iid, IEditController2::iid, IUnitInfo::iid,
                            IPluginBase::iid, IConnectionPoint::iid, FUnknown::iid})
    {
        void* obj = nullptr;
        ASSERT_EQ(controller->queryInterface(iid, &obj), kResultOk);
        static_cast<FUnknown*>(obj)->release();
    }
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(controller->queryInterface(IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(controller->queryInterface(IEditController::iid, nullptr), kInvalidArgument);
}

TEST_F(EditControllerTest, DescribesParametersByIndexInRegistrationOrder)
{
    EXPECT_FALSE(object->addedDuplicate);
    ASSERT_EQ(controller->getParameterCount(), 2);
    ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, kGainId);
    EXPECT_EQ(text(info.title), u"Gain");
    EXPECT_EQ(text(info.shortTitle), u"");
    EXPECT_EQ(text(info.units), u"dB");
    EXPECT_EQ(info.stepCount, 0);
    EXPECT_EQ(info.defaultNormalizedValue, 0.25);
    EXPECT_EQ(info.unitId, kGroupUnit);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
    ASSERT_EQ(controller->getParameterInfo(1, info), kResultOk);
    EXPECT_EQ(info.id, kSwitchId);
    EXPECT_EQ(info.stepCount, 1);
    EXPECT_EQ(info.unitId, kRootUnitId);
    EXPECT_EQ(info.flags, 0x10001);

    for (int32 index : {-1, 2})
    {
        ParameterInfo untouched{};
        untouched.id = 12345;
        EXPECT_EQ(controller->getParameterInfo(index, untouched), kResultFalse);
        EXPECT_EQ(untouched.id, 12345u);
    }
}

TEST_F(EditControllerTest, ValuesStartAtDefaultsAndAreClampedToTheUnitRange)
{
    EXPECT_EQ(controller->getParamNormalized(kGainId), 0.25);
    EXPECT_EQ(controller->getParamNormalized(kSwitchId), 0.0);
    const struct
    {
        ParamValue in, stored;
    } cases[] = {{0.75, 0.75},
                 {1.5, 1.0},
                 {-2.0, 0.0},
                 {std::numeric_limits<double>::infinity(), 1.0},
                 {std::numeric_limits<double>::quiet_NaN(), 1.0},
                 {0.0, 0.0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(controller->setParamNormalized(kGainId, c.in), kResultOk);
        EXPECT_EQ(controller->getParamNormalized(kGainId), c.stored) << c.in;
    }
    EXPECT_EQ(controller->setParamNormalized(kUnknownId, 0.5), kResultFalse);
    EXPECT_EQ(controller->getParamNormalized(kUnknownId), 0.0);
}

TEST_F(EditControllerTest, PlainValuesEqualNormalizedValues)
{
    for (ParamID id : {kGainId, kSwitchId, kUnknownId})
    {
        EXPECT_EQ(controller->normalizedParamToPlain(id, 0.75), 0.75);
        EXPECT_EQ(controller->plainParamToNormalized(id, 0.3), 0.3);
    }
}

TEST_F(EditControllerTest, DefaultTextsAreOnOffForTwoStatesAndFourDecimalsOtherwise)
{
    EXPECT_EQ(show(kSwitchId, 0.5), u"Off");
    EXPECT_EQ(show(kSwitchId, 0.51), u"On");
    EXPECT_EQ(show(kSwitchId, 0.0), u"Off");
    EXPECT_EQ(show(kGainId, 0.25), u"0.2500");
    EXPECT_EQ(show(kGainId, 1.0), u"1.0000");

    String128 s{};
    s[0] = u'x';
    EXPECT_EQ(controller->getParamStringByValue(kUnknownId, 0.5, s), kResultFalse);
    EXPECT_EQ(s[0], u'x');
    EXPECT_EQ(controller->getParamStringByValue(kGainId, 0.5, nullptr), kInvalidArgument);
}

TEST_F(EditControllerTest, DefaultTextReadingTakesTheFirstNumberUnchanged)
{
    const struct
    {
        const char16_t* in;
        ParamValue out;
    } accepted[] = {
        {u"1", 1.0}, {u"0.25", 0.25}, {u"0,75", 0.75}, {u"x 5", 5.0}, {u" -2e-1", -0.2}};
    for (ParamID id : {kGainId, kSwitchId})
    {
        for (const auto& c : accepted)
        {
            std::u16string in = c.in;
            ParamValue value = -1.0;
            EXPECT_EQ(controller->getParamValueByString(id, in.data(), value), kResultOk);
            EXPECT_EQ(value, c.out);
        }
        for (std::u16string in : {u"", u"On", u"none"})
        {
            ParamValue value = 0.125;
            EXPECT_EQ(controller->getParamValueByString(id, in.data(), value), kResultFalse);
            EXPECT_EQ(value, 0.125);
        }
    }
    std::u16string one = u"1";
    ParamValue value = 0.125;
    EXPECT_EQ(controller->getParamValueByString(kUnknownId, one.data(), value), kResultFalse);
    EXPECT_EQ(value, 0.125);
    EXPECT_EQ(controller->getParamValueByString(kGainId, nullptr, value), kInvalidArgument);
}

TEST_F(EditControllerTest, EditsReachTheComponentHandlerWhichIsHeldByReference)
{
    EXPECT_EQ(object->beginEdit(kGainId), kResultFalse);
    EXPECT_EQ(object->performEdit(kGainId, 0.5), kResultFalse);
    EXPECT_EQ(object->endEdit(kGainId), kResultFalse);

    IPtr<ComponentHandlerRecorder> handler = owned(new ComponentHandlerRecorder);
    ASSERT_EQ(controller->setComponentHandler(handler), kResultOk);
    EXPECT_EQ(handler->getRefCount(), 2u);
    EXPECT_EQ(controller->setComponentHandler(handler), kResultOk);
    EXPECT_EQ(handler->getRefCount(), 2u);

    EXPECT_EQ(object->beginEdit(kGainId), kResultOk);
    EXPECT_EQ(object->performEdit(kGainId, 0.5), kResultOk);
    EXPECT_EQ(object->endEdit(kGainId), kResultOk);
    const std::vector<HandlerCall> expected = {{HandlerCall::kBeginEdit, kGainId},
                                               {HandlerCall::kPerformEdit, kGainId, 0.5},
                                               {HandlerCall::kEndEdit, kGainId}};
    EXPECT_EQ(handler->getCalls(), expected);

    IPtr<ComponentHandlerRecorder> other = owned(new ComponentHandlerRecorder);
    ASSERT_EQ(controller->setComponentHandler(other), kResultOk);
    EXPECT_EQ(handler->getRefCount(), 1u);
    EXPECT_EQ(other->getRefCount(), 2u);
    ASSERT_EQ(controller->setComponentHandler(nullptr), kResultOk);
    EXPECT_EQ(other->getRefCount(), 1u);
    EXPECT_EQ(object->beginEdit(kGainId), kResultFalse);
}

TEST_F(EditControllerTest, TerminateEmptiesParametersAndReleasesTheHandler)
{
    IPtr<ComponentHandlerRecorder> handler = owned(new ComponentHandlerRecorder);
    ASSERT_EQ(controller->setComponentHandler(handler), kResultOk);
    ASSERT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), 0);
    EXPECT_EQ(handler->getRefCount(), 1u);
    EXPECT_EQ(controller->setParamNormalized(kGainId, 0.5), kResultFalse);
    // The unit stays until the controller goes.
    FUnknownPtr<IUnitInfo> units(controller);
    EXPECT_EQ(units->getUnitCount(), 1);
    // Initialized again after terminate.
    EXPECT_EQ(controller->initialize(nullptr), kResultOk);
}

TEST_F(EditControllerTest, SecondInitializeIsRefused)
{
    IPtr<Hosting::HostApplication> context = owned(new Hosting::HostApplication);
    IPtr<TestController> fresh = owned(new TestController);
    ASSERT_EQ(fresh->initialize(context->unknownCast()), kResultOk);
    EXPECT_EQ(fresh->initialize(context->unknownCast()), kResultFalse);
    EXPECT_EQ(fresh->getParameterCount(), 2);
    fresh->terminate();
    EXPECT_EQ(context->getRefCount(), 1u);
}

TEST_F(EditControllerTest, KnobModeIsKeptForTheEditor)
{
    FUnknownPtr<IEditController2> controller2(controller);
    ASSERT_TRUE(controller2);
    EXPECT_EQ(object->getHostKnobMode(), kCircularMode);
    EXPECT_EQ(controller2->setKnobMode(kLinearMode), kResultOk);
    EXPECT_EQ(object->getHostKnobMode(), kLinearMode);
    EXPECT_EQ(controller2->setKnobMode(3), kInvalidArgument);
    EXPECT_EQ(controller2->setKnobMode(-1), kInvalidArgument);
    EXPECT_EQ(object->getHostKnobMode(), kLinearMode);
    EXPECT_EQ(controller2->openHelp(true), kResultFalse);
    EXPECT_EQ(controller2->openAboutBox(true), kResultFalse);
    EXPECT_EQ(controller->createView("editor"), nullptr);
}

TEST_F(EditControllerTest, UnitInfoListsTheUnitsAndNoProgramLists)
{
    FUnknownPtr<IUnitInfo> units(controller);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo info{};
    ASSERT_EQ(units->getUnitInfo(0, info), kResultOk);
    EXPECT_EQ(info.id, kGroupUnit);
    EXPECT_EQ(info.parentUnitId, kRootUnitId);
    EXPECT_EQ(text(info.name), u"Group");
    EXPECT_EQ(info.programListId, kNoProgramListId);
    EXPECT_EQ(units->getUnitInfo(1, info), kResultFalse);
    EXPECT_EQ(units->getUnitInfo(-1, info), kResultFalse);

    EXPECT_EQ(units->getProgramListCount(), 0);
    ProgramListInfo list{};
    EXPECT_EQ(units->getProgramListInfo(0, list), kResultFalse);
    String128 name{};
    EXPECT_EQ(units->getProgramName(0, 0, name), kResultFalse);
    EXPECT_EQ(units->getProgramInfo(0, 0, "name", name), kResultFalse);
    EXPECT_EQ(units->hasProgramPitchNames(0, 0), kResultFalse);
    EXPECT_EQ(units->getProgramPitchName(0, 0, 60, name), kResultFalse);
    UnitID unit = 5;
    EXPECT_EQ(units->getUnitByBus(kAudio, kInput, 0, 0, unit), kResultFalse);
    EXPECT_EQ(units->setUnitProgramData(0, 0, nullptr), kResultFalse);

    EXPECT_EQ(units->getSelectedUnit(), kRootUnitId);
    EXPECT_EQ(units->selectUnit(kGroupUnit), kResultOk);
    EXPECT_EQ(units->getSelectedUnit(), kGroupUnit);
    EXPECT_EQ(units->selectUnit(42), kResultFalse);
    EXPECT_EQ(units->getSelectedUnit(), kGroupUnit);
}

} // namespace
} // namespace Steinberg::Vst

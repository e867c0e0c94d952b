// QTZ_Controller's interfaces, life cycle, text messages and open views.
#include "controller_fixture.h"

#include "editor/controller_view_updates.h"
#include "editor/qtz_editor_view.h"
#include "editor/qtz_knob.h"
#include "hosting/componentconnection.h"
#include "hosting/hostmessage.h"
#include "hosting/memorystream.h"
#include "parameter_ids.h"
#include "pluginterfaces/vst/ivstattributes.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "vst/editorview.h"
#include "vstgui/cmoviebutton.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Steinberg::Vst
{
namespace
{

TEST_F(ControllerTest, AnswersMidiMappingAndTheBaseInterfaces)
{
    for (const auto* iid :
         {IMidiMapping::iid, IUnitInfo::iid, IEditController::iid, IEditController2::iid,
          IPluginBase::iid, IConnectionPoint::iid, FUnknown::iid})
    {
        void* obj = nullptr;
        ASSERT_EQ(controller->queryInterface(iid, &obj), kResultOk);
        ASSERT_NE(obj, nullptr);
        static_cast<FUnknown*>(obj)->release();
    }
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_EQ(controller->queryInterface(IComponent::iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(object->getRefCount(), 1u);
}

TEST_F(ControllerTest, MidiControllerSevenIsDriveOnEveryBusAndChannel)
{
    FUnknownPtr<IMidiMapping> midi(controller);
    ASSERT_TRUE(midi);
    const struct
    {
        int32 bus;
        int16 channel;
    } places[] = {{0, 0}, {3, 15}, {-1, -1}, {1000, 200}};
    for (const auto& place : places)
    {
        ParamID id = 99;
        EXPECT_EQ(midi->getMidiControllerAssignment(place.bus, place.channel, kCtrlVolume, id),
                  kResultTrue);
        EXPECT_EQ(id, kDriveId);
        for (CtrlNumber other :
             {CtrlNumber{0}, CtrlNumber{1}, CtrlNumber{8}, CtrlNumber{-7}, CtrlNumber{129}})
        {
            ParamID untouched = 99;
            EXPECT_EQ(midi->getMidiControllerAssignment(place.bus, place.channel, other, untouched),
                      kResultFalse);
            EXPECT_EQ(untouched, 99u);
        }
    }
}

TEST_F(ControllerTest, SecondInitializeFailsAndChangesNothing)
{
    EXPECT_EQ(controller->initialize(host->unknownCast()), kResultFalse);
    EXPECT_EQ(controller->getParameterCount(), 4);
    FUnknownPtr<IUnitInfo> units(controller);
    EXPECT_EQ(units->getUnitCount(), 1);

    // Without a context the base cannot tell; the controller still refuses.
    IPtr<QTZ_Controller> bare = owned(new QTZ_Controller);
    ASSERT_EQ(bare->initialize(nullptr), kResultOk);
    EXPECT_EQ(bare->initialize(nullptr), kResultFalse);
    const uint32 hostReferences = host->getRefCount();
    EXPECT_EQ(bare->initialize(host->unknownCast()), kResultFalse);
    EXPECT_EQ(host->getRefCount(), hostReferences);
    EXPECT_EQ(bare->getParameterCount(), 4);
    bare->terminate();
}

TEST_F(ControllerTest, TerminateKeepsUnitAndTextAndInitializeRestoresParameters)
{
    IPtr<Hosting::MemoryStream> before = owned(new Hosting::MemoryStream);
    ASSERT_EQ(controller->getState(before), kResultOk);
    ASSERT_EQ(controller->terminate(), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), 0);
    EXPECT_EQ(host->getRefCount(), 1u);
    FUnknownPtr<IUnitInfo> units(controller);
    EXPECT_EQ(units->getUnitCount(), 1);
    IPtr<Hosting::MemoryStream> after = owned(new Hosting::MemoryStream);
    ASSERT_EQ(controller->getState(after), kResultOk);
    EXPECT_EQ(after->getData(), before->getData());

    ASSERT_EQ(controller->initialize(host->unknownCast()), kResultOk);
    EXPECT_EQ(controller->getParameterCount(), 4);
    EXPECT_EQ(units->getUnitCount(), 1);
}

TEST_F(ControllerTest, ConstructedControllerHasNothingYet)
{
    IPtr<QTZ_Controller> fresh = owned(new QTZ_Controller);
    EXPECT_EQ(fresh->getParameterCount(), 0);
    EXPECT_EQ(fresh->getUnitCount(), 0);
    IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream);
    ASSERT_EQ(fresh->getState(stream), kResultOk);
    EXPECT_EQ(stream->getData(), std::vector<uint8>(257, 0));
}

TEST_F(ControllerTest, CreateViewMakesANewEditorForItsNameOnly)
{
    for (const char* name : {static_cast<const char*>(nullptr), "", "Editor", "EDITOR", "edit",
                             "editor2", "editor ", "editors"})
    {
        EXPECT_EQ(controller->createView(name), nullptr) << (name ? name : "null");
    }
    IPtr<IPlugView> first = owned(controller->createView("editor"));
    IPtr<IPlugView> second = owned(controller->createView("editor"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<QTZ_EditorView*>(first.get()), nullptr);
    ViewRect size;
    EXPECT_EQ(first->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 169);
    EXPECT_EQ(size.getHeight(), 133);
}

// A peer that sends text messages to the controller as the component does.
class TextSender : public ComponentBase
{
};

TEST_F(ControllerTest, TextMessagesArePrintedAsOneLine)
{
    IPtr<TextSender> component = owned(new TextSender);
    ASSERT_EQ(component->initialize(host->unknownCast()), kResultOk);
    Hosting::ComponentConnection connection;
    ASSERT_EQ(connection.connect(component->unknownCast(), controller), kResultOk);

    const struct
    {
        const char8* sent;
        const char* printed;
    } cases[] = {
        {"Component activated", "[QTZ_Controller] received: Component activated\n"},
        {"100% %s %n %d", "[QTZ_Controller] received: 100% %s %n %d\n"},
        {"", "[QTZ_Controller] received: \n"},
        {"Grüße", "[QTZ_Controller] received: Grüße\n"},
    };
    for (const auto& c : cases)
    {
        ::testing::internal::CaptureStderr();
        const tresult result = component->sendTextMessage(c.sent);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
        EXPECT_EQ(result, kResultOk);
    }

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(object->receiveText(nullptr), kResultOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    connection.disconnect();
    component->terminate();
}

TEST_F(ControllerTest, NotifyAnswersOnlyTextMessages)
{
    FUnknownPtr<IConnectionPoint> point(controller);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->notify(nullptr), kInvalidArgument);
    IPtr<Hosting::HostMessage> message = owned(new Hosting::HostMessage);
    message->setMessageID("OtherMessage");
    message->getAttributes()->setString("Text", u"ignored");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(point->notify(message), kResultFalse);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // A text that fills the attribute without a terminator is cut, not overrun.
    message->setMessageID("TextMessage");
    const std::u16string longText(300, u'a');
    message->getAttributes()->setString("Text", longText.c_str());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(point->notify(message), kResultOk);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("[QTZ_Controller] received: aaa", 0), 0u);
    EXPECT_LE(printed.size(), std::string("[QTZ_Controller] received: \n").size() + 128);
}

// An editor view that records what the controller tells it.
class RecordingView : public EditorView, public ferrovane::ControllerViewUpdates
{
public:
    struct Update
    {
        ParamID id;
        ParamValue value;
    };
    explicit RecordingView(EditController* controller)
        : EditorView(controller)
    {
    }
    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultTrue; }
    void updateControl(ParamID id, ParamValue value) override { updates.push_back({id, value}); }
    void refreshMessageText() override { ++refreshes; }
    std::vector<Update> updates;
    int refreshes = 0;
};

// An editor view of another kind: not followed.
class PlainView : public EditorView
{
public:
    using EditorView::EditorView;
    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultTrue; }
};

void* const kParent = reinterpret_cast<void*>(0x42);
// The parent type of the platform's editors.
const FIDString kParentType = SMTG_OS_WINDOWS ? kPlatformTypeHWND : kPlatformTypeX11EmbedWindowID;

class ControllerViewsTest : public ControllerTest
{
protected:
    IPtr<RecordingView> open()
    {
        IPtr<RecordingView> view = owned(new RecordingView(object));
        EXPECT_EQ(view->attached(kParent, "X11EmbedWindowID"), kResultOk);
        return view;
    }
    // The real editor, attached to a parent that is no window: it opens
    // its controls without one.
    IPtr<QTZ_EditorView> openEditor()
    {
        IPtr<QTZ_EditorView> view = owned(new QTZ_EditorView(object));
        EXPECT_EQ(view->attached(kParent, kParentType), kResultOk);
        return view;
    }
};

TEST_F(ControllerViewsTest, EveryOpenViewFollowsEverySetIncludingUnknownIds)
{
    IPtr<RecordingView> first = open();
    IPtr<RecordingView> second = open();
    IPtr<PlainView> plain = owned(new PlainView(object));
    ASSERT_EQ(plain->attached(kParent, "X11EmbedWindowID"), kResultOk);

    EXPECT_EQ(controller->setParamNormalized(kHQId, 1.0), kResultOk);
    EXPECT_EQ(controller->setParamNormalized(1, 0.5), kResultFalse);
    EXPECT_EQ(controller->setParamNormalized(kDriveId, 1.5), kResultOk);
    for (RecordingView* view : {first.get(), second.get()})
    {
        ASSERT_EQ(view->updates.size(), 3u);
        EXPECT_EQ(view->updates[0].id, kHQId);
        EXPECT_EQ(view->updates[1].id, 1u);
        EXPECT_EQ(view->updates[1].value, 0.5);
        EXPECT_EQ(view->updates[2].value, 1.5);
    }
    EXPECT_EQ(controller->getParamNormalized(kDriveId), 1.0);
    first->removed();
    second->removed();
    plain->removed();
}

TEST_F(ControllerViewsTest, ComponentStateReachesViewsAsRead)
{
    IPtr<QTZ_EditorView> view = openEditor();
    const std::vector<uint8> state = {0x00, 0x00, 0xC0, 0x3F, 0, 0, 0x80, 0x3F, 1, 0,
                                      0,    0,    0,    0,    0, 0, 7,    0,    0, 0};
    IPtr<Hosting::MemoryStream> stream = owned(new Hosting::MemoryStream(state));
    ASSERT_EQ(controller->setComponentState(stream), kResultOk);
    EXPECT_EQ(controller->getParamNormalized(kDriveId), 1.0);
    ASSERT_NE(view->getDriveKnob(), nullptr);
    EXPECT_EQ(view->getDriveKnob()->getValue(), 1.5f);
    EXPECT_EQ(view->getHQButton()->getValue(), 0.f);
    EXPECT_EQ(view->getBWButton()->getValue(), 1.f);
    view->removed();
}

TEST_F(ControllerViewsTest, RestoredTextIsAnnouncedOnlyAfterASuccessfulRead)
{
    IPtr<RecordingView> first = open();
    IPtr<RecordingView> second = open();
    std::vector<uint8> state(257, 0);
    state[1] = 'A';
    IPtr<Hosting::MemoryStream> good = owned(new Hosting::MemoryStream(state));
    ASSERT_EQ(controller->setState(good), kResultOk);
    EXPECT_EQ(first->refreshes, 1);
    EXPECT_EQ(second->refreshes, 1);
    IPtr<Hosting::MemoryStream> bad =
        owned(new Hosting::MemoryStream({state.begin(), state.begin() + 100}));
    EXPECT_NE(controller->setState(bad), kResultOk);
    EXPECT_EQ(first->refreshes, 1);
    first->removed();
    second->removed();
}

TEST_F(ControllerViewsTest, AttachAndRemoveKeepTheListInStep)
{
    IPtr<RecordingView> view = owned(new RecordingView(object));
    // Never attached: removing it changes nothing.
    object->editorRemoved(view);
    object->editorRemoved(nullptr);
    object->editorAttached(nullptr);

    // Attached twice, it stands in the list twice and must be removed twice.
    object->editorAttached(view);
    object->editorAttached(view);
    controller->setParamNormalized(kBWId, 1.0);
    EXPECT_EQ(view->updates.size(), 2u);
    object->editorRemoved(view);
    controller->setParamNormalized(kBWId, 0.0);
    EXPECT_EQ(view->updates.size(), 3u);
    object->editorRemoved(view);
    controller->setParamNormalized(kBWId, 1.0);
    EXPECT_EQ(view->updates.size(), 3u);
}

TEST_F(ControllerViewsTest, TerminateForgetsTheViewsWithoutTellingThem)
{
    IPtr<RecordingView> first = open();
    IPtr<QTZ_EditorView> second = openEditor();
    ASSERT_EQ(controller->terminate(), kResultOk);
    EXPECT_TRUE(first->updates.empty());
    EXPECT_EQ(first->refreshes, 0);
    ASSERT_EQ(controller->initialize(host->unknownCast()), kResultOk);
    controller->setParamNormalized(kDriveId, 0.2);
    EXPECT_TRUE(first->updates.empty());
    EXPECT_EQ(second->getDriveKnob()->getValue(), 0.5f);
    EXPECT_EQ(first->removed(), kResultOk);
    EXPECT_EQ(second->removed(), kResultOk);
}

TEST_F(ControllerViewsTest, AViewReleasedWithoutRemovalLeavesTheList)
{
    IPlugView* view = controller->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->attached(kParent, kParentType), kResultOk);
    view->release();
    // Would touch the destroyed view if it were still listed (caught by the
    // address sanitizer build).
    EXPECT_EQ(controller->setParamNormalized(kDriveId, 0.2), kResultOk);
}

} // namespace
} // namespace Steinberg::Vst

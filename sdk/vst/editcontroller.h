// EditController: the base of an edit controller. It owns the parameter
// container, answers the host's parameter questions from it, forwards edits
// to the host's component handler and is told about its editor views.
// EditControllerEx1 adds units (IUnitInfo); it has no program lists.
// Unit: one unit (a group of parameters) with its UnitInfo.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "vst/componentbase.h"
#include "vst/parameters.h"

#include <vector>

namespace Steinberg
{
namespace Vst
{

class EditorView;

class EditController : public ComponentBase, public IEditController, public IEditController2
{
public:
    EditController() = default;

    // IPluginBase
    tresult PLUGIN_API initialize(FUnknown* context) override;
    // Empties the parameter container and releases the component handlers,
    // then terminates the base (host context and peer).
    tresult PLUGIN_API terminate() override;

    // IEditController. The states are the derived controller's business
    // (kNotImplemented here); the parameter operations use the container.
    tresult PLUGIN_API setComponentState(IBStream* state) override;
    tresult PLUGIN_API setState(IBStream* state) override;
    tresult PLUGIN_API getState(IBStream* state) override;
    int32 PLUGIN_API getParameterCount() override;
    // kResultFalse for an index out of range.
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    // kResultFalse for an unknown ID or a text that the parameter rejects.
    tresult PLUGIN_API getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                             String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID tag, TChar* string,
                                             ParamValue& valueNormalized) override;
    // An unknown ID gives the value back unchanged.
    ParamValue PLUGIN_API normalizedParamToPlain(ParamID tag, ParamValue valueNormalized) override;
    ParamValue PLUGIN_API plainParamToNormalized(ParamID tag, ParamValue plainValue) override;
    // 0 for an unknown ID.
    ParamValue PLUGIN_API getParamNormalized(ParamID tag) override;
    // Sets the parameter (clamped to 0..1); kResultFalse for an unknown ID.
    tresult PLUGIN_API setParamNormalized(ParamID tag, ParamValue value) override;
    // Holds a reference to the handler (and to its IComponentHandler2, if it
    // has one) until another handler is set or the controller terminates.
    tresult PLUGIN_API setComponentHandler(IComponentHandler* handler) override;
    // No view here.
    IPlugView* PLUGIN_API createView(FIDString name) override;

    // IEditController2
    // kInvalidArgument for a mode that KnobModes does not name.
    tresult PLUGIN_API setKnobMode(KnobMode mode) override;
    tresult PLUGIN_API openHelp(TBool onlyCheck) override;
    tresult PLUGIN_API openAboutBox(TBool onlyCheck) override;

    // The knob mode that the host asked for; kCircularMode until it asks.
    KnobMode getHostKnobMode() const { return hostKnobMode; }

    // Edits made in an editor, passed on to the component handler;
    // kResultFalse while there is none.
    tresult beginEdit(ParamID tag);
    tresult performEdit(ParamID tag, ParamValue valueNormalized);
    tresult endEdit(ParamID tag);

    IComponentHandler* getComponentHandler() const { return componentHandler.get(); }

    // Called by an EditorView after it has been attached to its parent, and
    // when it is removed from it (also from the view's destructor, when only
    // its EditorView part is left: compare the pointer, do not cast it).
    virtual void editorAttached(EditorView*) {}
    virtual void editorRemoved(EditorView*) {}

    Parameter* getParameterObject(ParamID tag) const { return parameters.getParameter(tag); }

    DEFINE_INTERFACES
    DEF_INTERFACE(IEditController)
    DEF_INTERFACE(IEditController2)
    END_DEFINE_INTERFACES(ComponentBase)
    REFCOUNT_METHODS(ComponentBase)

protected:
    ParameterContainer parameters;
    IPtr<IComponentHandler> componentHandler;
    IPtr<IComponentHandler2> componentHandler2;
    KnobMode hostKnobMode = kCircularMode;
};

class Unit : public FObject
{
public:
    // A null name is the empty name.
    Unit(const TChar* name, UnitID unitId, UnitID parentUnitId = kRootUnitId,
         ProgramListID programListId = kNoProgramListId);
    explicit Unit(const UnitInfo& info);

    const UnitInfo& getInfo() const { return info; }
    UnitID getID() const { return info.id; }
    void setID(UnitID id) { info.id = id; }
    const TChar* getName() const { return info.name; }
    void setName(const TChar* name);
    ProgramListID getProgramListId() const { return info.programListId; }
    void setProgramListId(ProgramListID id) { info.programListId = id; }

private:
    UnitInfo info;
};

class EditControllerEx1 : public EditController, public IUnitInfo
{
public:
    EditControllerEx1() = default;

    // Takes over the caller's reference to the unit; false (unit released)
    // for null. Units stay registered until the controller is destroyed.
    bool addUnit(Unit* unit);

    // IUnitInfo
    int32 PLUGIN_API getUnitCount() override;
    // kResultFalse for an index out of range.
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;
    // No program lists: 0, and kResultFalse for every program question.
    int32 PLUGIN_API getProgramListCount() override;
    tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex,
                                      String128 name) override;
    tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                      String128 attributeValue) override;
    tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) override;
    tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex,
                                           int16 midiPitch, String128 name) override;
    UnitID PLUGIN_API getSelectedUnit() override;
    tresult PLUGIN_API selectUnit(UnitID unitId) override;
    tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                    UnitID& unitId) override;
    tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex,
                                          IBStream* data) override;

    DEFINE_INTERFACES
    DEF_INTERFACE(IUnitInfo)
    END_DEFINE_INTERFACES(EditController)
    REFCOUNT_METHODS(EditController)

protected:
    std::vector<IPtr<Unit>> units;
    UnitID selectedUnit = kRootUnitId;
};

} // namespace Vst
} // namespace Steinberg

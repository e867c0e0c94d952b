#include "vst/editcontroller.h"

#include "base/ustring.h"

namespace Steinberg
{
namespace Vst
{

tresult PLUGIN_API EditController::initialize(FUnknown* context)
{
    return ComponentBase::initialize(context);
}

tresult PLUGIN_API EditController::terminate()
{
    parameters.removeAll();
    componentHandler.reset();
    componentHandler2.reset();
    return ComponentBase::terminate();
}

tresult PLUGIN_API EditController::setComponentState(IBStream*)
{
    return kNotImplemented;
}

tresult PLUGIN_API EditController::setState(IBStream*)
{
    return kNotImplemented;
}

tresult PLUGIN_API EditController::getState(IBStream*)
{
    return kNotImplemented;
}

int32 PLUGIN_API EditController::getParameterCount()
{
    return parameters.getParameterCount();
}

tresult PLUGIN_API EditController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    const Parameter* parameter = parameters.getParameterByIndex(paramIndex);
    if (parameter == nullptr)
        return kResultFalse;
    info = parameter->getInfo();
    return kResultOk;
}

tresult PLUGIN_API EditController::getParamStringByValue(ParamID tag, ParamValue valueNormalized,
                                                         String128 string)
{
    if (string == nullptr)
        return kInvalidArgument;
    const Parameter* parameter = getParameterObject(tag);
    if (parameter == nullptr)
        return kResultFalse;
    parameter->toString(valueNormalized, string);
    return kResultOk;
}

tresult PLUGIN_API EditController::getParamValueByString(ParamID tag, TChar* string,
                                                         ParamValue& valueNormalized)
{
    if (string == nullptr)
        return kInvalidArgument;
    const Parameter* parameter = getParameterObject(tag);
    if (parameter == nullptr || !parameter->fromString(string, valueNormalized))
        return kResultFalse;
    return kResultOk;
}

ParamValue PLUGIN_API EditController::normalizedParamToPlain(ParamID tag,
                                                             ParamValue valueNormalized)
{
    const Parameter* parameter = getParameterObject(tag);
    return parameter != nullptr ? parameter->toPlain(valueNormalized) : valueNormalized;
}

ParamValue PLUGIN_API EditController::plainParamToNormalized(ParamID tag, ParamValue plainValue)
{
    const Parameter* parameter = getParameterObject(tag);
    return parameter != nullptr ? parameter->toNormalized(plainValue) : plainValue;
}

ParamValue PLUGIN_API EditController::getParamNormalized(ParamID tag)
{
    const Parameter* parameter = getParameterObject(tag);
    return parameter != nullptr ? parameter->getNormalized() : 0.;
}

tresult PLUGIN_API EditController::setParamNormalized(ParamID tag, ParamValue value)
{
    Parameter* parameter = getParameterObject(tag);
    if (parameter == nullptr)
        return kResultFalse;
    parameter->setNormalized(value);
    return kResultOk;
}

tresult PLUGIN_API EditController::setComponentHandler(IComponentHandler* handler)
{
    if (handler == componentHandler.get())
        return kResultOk;
    componentHandler = handler;
    componentHandler2 = FUnknownPtr<IComponentHandler2>(handler);
    return kResultOk;
}

IPlugView* PLUGIN_API EditController::createView(FIDString)
{
    return nullptr;
}

tresult PLUGIN_API EditController::setKnobMode(KnobMode mode)
{
    if (mode != kCircularMode && mode != kRelativCircularMode && mode != kLinearMode)
        return kInvalidArgument;
    hostKnobMode = mode;
    return kResultOk;
}

tresult PLUGIN_API EditController::openHelp(TBool)
{
    return kResultFalse;
}

tresult PLUGIN_API EditController::openAboutBox(TBool)
{
    return kResultFalse;
}

tresult EditController::beginEdit(ParamID tag)
{
    return componentHandler ? componentHandler->beginEdit(tag) : kResultFalse;
}

tresult EditController::performEdit(ParamID tag, ParamValue valueNormalized)
{
    return componentHandler ? componentHandler->performEdit(tag, valueNormalized) : kResultFalse;
}

tresult EditController::endEdit(ParamID tag)
{
    return componentHandler ? componentHandler->endEdit(tag) : kResultFalse;
}

Unit::Unit(const TChar* name, UnitID unitId, UnitID parentUnitId, ProgramListID programListId)
    : info{}
{
    info.id = unitId;
    info.parentUnitId = parentUnitId;
    copyString16(info.name, kString128Units, name);
    info.programListId = programListId;
}

Unit::Unit(const UnitInfo& unitInfo)
    : info(unitInfo)
{
}

void Unit::setName(const TChar* name)
{
    copyString16(info.name, kString128Units, name);
}

bool EditControllerEx1::addUnit(Unit* unit)
{
    if (unit == nullptr)
        return false;
    units.push_back(owned(unit));
    return true;
}

int32 PLUGIN_API EditControllerEx1::getUnitCount()
{
    return static_cast<int32>(units.size());
}

tresult PLUGIN_API EditControllerEx1::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex < 0 || static_cast<size_t>(unitIndex) >= units.size())
        return kResultFalse;
    info = units[static_cast<size_t>(unitIndex)]->getInfo();
    return kResultOk;
}

int32 PLUGIN_API EditControllerEx1::getProgramListCount()
{
    return 0;
}

tresult PLUGIN_API EditControllerEx1::getProgramListInfo(int32, ProgramListInfo&)
{
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::getProgramName(ProgramListID, int32, String128)
{
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::getProgramInfo(ProgramListID, int32, CString, String128)
{
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::hasProgramPitchNames(ProgramListID, int32)
{
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kResultFalse;
}

UnitID PLUGIN_API EditControllerEx1::getSelectedUnit()
{
    return selectedUnit;
}

tresult PLUGIN_API EditControllerEx1::selectUnit(UnitID unitId)
{
    bool known = unitId == kRootUnitId;
    for (const IPtr<Unit>& unit : units)
        known = known || unit->getID() == unitId;
    if (!known)
        return kResultFalse;
    selectedUnit = unitId;
    return kResultOk;
}

tresult PLUGIN_API EditControllerEx1::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kResultFalse;
}

tresult PLUGIN_API EditControllerEx1::setUnitProgramData(int32, int32, IBStream*)
{
    return kResultFalse;
}

} // namespace Vst
} // namespace Steinberg

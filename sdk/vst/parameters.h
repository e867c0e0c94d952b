// Parameter: one parameter of an edit controller, with its ParameterInfo, its
// current normalized value and its text conversions.
// ParameterContainer: the controller's parameters in registration order,
// found by index or by ID.
#pragma once

#include "base/fobject.h"
#include "base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <unordered_map>
#include <vector>

namespace Steinberg
{
namespace Vst
{

class Parameter : public FObject
{
public:
    // Every info field zero, value 0, precision 4.
    Parameter();
    explicit Parameter(const ParameterInfo& info);
    // Texts may be null (empty). The value starts at the default.
    Parameter(const TChar* title, ParamID tag, const TChar* units = nullptr,
              ParamValue defaultValueNormalized = 0., int32 stepCount = 0,
              int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
              const TChar* shortTitle = nullptr);

    virtual const ParameterInfo& getInfo() const { return info; }
    virtual ParameterInfo& getInfo() { return info; }

    virtual void setUnitID(UnitID id) { info.unitId = id; }
    virtual UnitID getUnitID() const { return info.unitId; }

    virtual ParamValue getNormalized() const { return valueNormalized; }
    // Clamps to 0..1 (NaN becomes 0); true when the stored value changed.
    virtual bool setNormalized(ParamValue v);

    // The display text of a normalized value. For a two-state parameter
    // (stepCount 1) "On" above 0.5, else "Off"; otherwise the number with
    // `precision` decimals.
    virtual void toString(ParamValue valueNormalized, String128 string) const;
    // Reads the first number in the text (a decimal comma counts as a point)
    // and gives it unchanged as the normalized value; false (value untouched)
    // when there is none.
    virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;

    // Plain values equal normalized values unless a parameter says otherwise.
    virtual ParamValue toPlain(ParamValue valueNormalized) const { return valueNormalized; }
    virtual ParamValue toNormalized(ParamValue plainValue) const { return plainValue; }

    int32 getPrecision() const { return precision; }
    void setPrecision(int32 value) { precision = value; }

protected:
    ParameterInfo info;
    ParamValue valueNormalized = 0.;
    int32 precision = 4;
};

class ParameterContainer
{
public:
    ParameterContainer() = default;
    ParameterContainer(const ParameterContainer&) = delete;
    ParameterContainer& operator=(const ParameterContainer&) = delete;

    // Takes over the caller's reference to p. Returns p, or null (and releases
    // p) when p is null or its ID is already taken.
    Parameter* addParameter(Parameter* p);
    // A plain Parameter built from the info.
    Parameter* addParameter(const ParameterInfo& info);
    // A plain Parameter; tag -1 takes the current parameter count as the ID.
    Parameter* addParameter(const TChar* title, const TChar* units = nullptr, int32 stepCount = 0,
                            ParamValue defaultValueNormalized = 0.,
                            int32 flags = ParameterInfo::kCanAutomate, int32 tag = -1,
                            UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

    // Null when no parameter has that ID or the index is out of range.
    Parameter* getParameter(ParamID tag) const;
    Parameter* getParameterByIndex(int32 index) const;
    int32 getParameterCount() const { return static_cast<int32>(params.size()); }

    // Releases every parameter.
    void removeAll();

private:
    std::vector<IPtr<Parameter>> params;
    std::unordered_map<ParamID, size_t> indexOfId;
};

} // namespace Vst
} // namespace Steinberg

// EditorView: an IPlugView that belongs to an edit controller. It keeps the
// controller alive while it exists and tells it when the view has been
// attached to its parent and when it is removed.
#pragma once

#include "base/smartpointer.h"
#include "vst/pluginview.h"

namespace Steinberg
{
namespace Vst
{

class EditController;

class EditorView : public CPluginView
{
public:
    explicit EditorView(EditController* controller, const ViewRect* size = nullptr);
    // A view released while still attached is reported as removed first, so
    // that the controller keeps no pointer to it. At that point only the
    // EditorView part of the object is left.
    ~EditorView() override;

    EditController* getController() const { return controller.get(); }

    // After a successful attach: controller->editorAttached(this).
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    // Before the view forgets its parent: controller->editorRemoved(this).
    tresult PLUGIN_API removed() override;

protected:
    IPtr<EditController> controller;
};

} // namespace Vst
} // namespace Steinberg

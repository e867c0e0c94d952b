// Writes the editor's snapshots into a bundle, drawn from the images in
// another folder: editor_snapshots IMAGES_FOLDER BUNDLE_FOLDER.
#include "controller/qtz_controller.h"
#include "editor/editor_snapshot.h"
#include "editor/snapshot_files.h"
#include "vstgui/linux/linuxresources.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s IMAGES_FOLDER BUNDLE_FOLDER\n", argv[0]);
        return 2;
    }
    VSTGUI::setResourcesFolder(std::string(argv[1]) + "/");
    const std::filesystem::path bundle(argv[2]);

    // The controller's initial values: what a new instance shows.
    Steinberg::IPtr<Steinberg::Vst::QTZ_Controller> controller =
        Steinberg::owned(new Steinberg::Vst::QTZ_Controller);
    if (controller->initialize(nullptr) != Steinberg::kResultOk)
    {
        std::fprintf(stderr, "%s: the controller does not initialize\n", argv[0]);
        return 1;
    }
    int result = 0;
    for (const ferrovane::SnapshotFile& file : ferrovane::editorSnapshotFiles())
    {
        const std::filesystem::path path = bundle / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        cairo_surface_t* picture = ferrovane::drawEditorSnapshot(controller, file.scale);
        if (picture == nullptr ||
            cairo_surface_write_to_png(picture, path.c_str()) != CAIRO_STATUS_SUCCESS)
        {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            result = 1;
        }
        if (picture != nullptr)
            cairo_surface_destroy(picture);
    }
    controller->terminate();
    return result;
}

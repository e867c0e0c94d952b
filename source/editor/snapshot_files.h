// The editor's pictures that hosts show in their plug-in browsers: the
// files in the bundle's Resources/Snapshots folder, named after the
// component class, and the scale each is drawn at. Written at build time,
// listed in moduleinfo.json.
#pragma once

#include "class_ids.h"

#include <string>
#include <vector>

namespace ferrovane
{

struct SnapshotFile
{
    int scale;
    // Relative to the bundle's root folder, as moduleinfo.json gives it.
    std::string path;
};

inline std::vector<SnapshotFile> editorSnapshotFiles()
{
    char cid[33];
    QTZ_EffectUID.toString(cid);
    const std::string stem = std::string("Contents/Resources/Snapshots/") + cid + "_snapshot";
    return {{1, stem + ".png"}, {2, stem + "_2.0x.png"}};
}

} // namespace ferrovane

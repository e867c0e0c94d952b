// The editor's images that the CLAP module holds (resource/CMakeLists.txt
// assembles them into it), made the ones the editor loads.
#pragma once

namespace ferrovane::clap
{

void useEmbeddedImages();

} // namespace ferrovane::clap

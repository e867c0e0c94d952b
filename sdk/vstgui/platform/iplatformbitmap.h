// A decoded image as the platform's drawing code holds it. Each back end
// decodes the bytes of an image resource into its own kind of bitmap.
#pragma once

#include "vstgui/cgeometry.h"

#include <memory>

namespace VSTGUI
{

class IPlatformBitmap
{
public:
    virtual ~IPlatformBitmap() = default;

    virtual CCoord getWidth() const = 0;
    virtual CCoord getHeight() const = 0;

    // The image stored under `name` among the module's resources, the name
    // compared without regard to case; null when there is none or its bytes
    // do not decode.
    static std::unique_ptr<IPlatformBitmap> createFromResource(const char* name);
    // Whether the resource `name` is there and its header declares a size
    // that may be decoded, without decoding it (or reading more than its header).
    static bool resourceMayDecode(const char* name);
    // A number that changes whenever names are looked up among other
    // resources than before.
    static unsigned long resourcesVersion();
};

} // namespace VSTGUI

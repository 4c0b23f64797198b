// Pre-decoded images on their way into GL: whatever the driver accepts, GL must accept too.

#include <cstdlib>
#include <span>

#include "support/render/HeadlessGL.h"
#include "support/render/Quad.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto* const device = new RenderDevice(4, 4);
    if (size < sizeof(SImageInfo::kTag) || std::memcmp(data, &SImageInfo::kTag, sizeof(SImageInfo::kTag)) != 0)
        return 0;
    try {
        SImageInfo info;
        RSICreateTexture2DFromMem(*BufferOf(std::span(data, size)), info, true);
    } catch (const MAssertException&) {
        // A format in which no texture can be made.
    }
    if (device->TakeError() != 0) std::abort();
    return 0;
}

/*
 * Stores the input as /m.xml under a root kept between runs, then loads a fresh material from it.
 */
#include "render/materials/MaterialData.h"
#include "support/pfs/MountedRoot.h"

using namespace Fennibar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MountedRoot root;
    root.Write("/m.xml", {reinterpret_cast<const char*>(data), size});
    MaterialData().LoadFromFile("/m.xml");
    return 0;
}

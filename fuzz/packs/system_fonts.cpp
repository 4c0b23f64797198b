// The list of the device's fonts: the answer is a listed font that exists, or none.

#include <cstdlib>

#include "packs/CFileUtil.h"
#include "pfs/native/CFileIO.h"
#include "support/pfs/MountedRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MountedRoot files;
    files.Write("/cfg/system_font_android.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
    const auto [path, index] = CFileUtil::GetSystemFontPath();
    if (path.empty() ? index != -1 : !PFS::CFileIO::IsFileExisting(path)) std::abort();
    return 0;
}

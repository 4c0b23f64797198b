// Whole-file reads by virtual path, which unscramble a file that carries the tag.

#include <cstdlib>

#include "pfs/FileSystemManager.h"
#include "support/pfs/MountedRoot.h"

using Zandrel::FileSystemManager;
using Zandrel::XBuffer;

namespace {

constexpr std::string_view kTag = "ECYT";

std::string Read(const std::string& path) {
    XBuffer bytes;
    if (!FileSystemManager::GetInstance().GetFileImage(path, bytes)) return {};
    return std::string(reinterpret_cast<const char*>(bytes.constbegin()), bytes.size());
}

}  // namespace

/// Stored as it is, the input reads back unchanged unless it is tagged; stored scrambled, it reads back plain.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MountedRoot files;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string scrambled(kTag);
    for (const char byte : input) scrambled += static_cast<char>(~byte);
    files.Write("/script/plain.lua", input);
    files.Write("/script/scrambled.lua", scrambled);

    const std::string plain = Read("/script/plain.lua");
    if (!input.starts_with(kTag) && plain != input) std::abort();
    // The tag alone is no scrambled file.
    if (Read("/script/scrambled.lua") != (input.empty() ? kTag : input)) std::abort();
    return 0;
}

// Mounts the input as a writable package, changes it and commits, by compaction and in place. A commit that succeeds
// leaves a package that mounts and has the change.

#include <cstdlib>

#include "pfs/CEnv.h"
#include "pfs/CFile.h"
#include "support/pfs/PfsSandbox.h"

using namespace PFS;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void ChangeAndCommit(const std::string& device, unsigned flags) {
    if (!CEnv::Mount("/p", device, FS_ZIP, flags)) return;
    CEnv::RemoveFile("/p/empty");
    if (CFile file; file.Open("/p/dir/a.txt", FM_OPEN, FA_READWRITE)) file.Write("x", 1);
    Require(WriteVirtualFile("/p/new/file", "new"));

    const bool committed = CEnv::Commit("/p");
    Require(ReadVirtualFile("/p/new/file") == "new" && CEnv::Unmount("/p", false));
    if (!committed) return;
    Require(CEnv::Mount("/p", device, FS_ZIP, 0));
    Require(ReadVirtualFile("/p/new/file") == "new" && CEnv::Unmount("/p", false));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PfsSandbox box;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unsigned flags = size % 2 ? MF_WRITABLE | MF_PFSFORMAT : unsigned{MF_WRITABLE};
    ChangeAndCommit(box.Write("input.zip", input), flags);

    // A package inside another is rewritten in place, however small.
    Require(CEnv::Mount("/outer", box.Path("outer.zip"), FS_ZIP, MF_WRITABLE) && WriteVirtualFile("/outer/p", input));
    ChangeAndCommit("/outer/p", flags);
    Require(CEnv::Unmount("/outer", false));
    return 0;
}

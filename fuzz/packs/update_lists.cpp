// Reads the input as each of the update lists, and as a translated file. Searches end, and what was read can be saved
// and read again.

#include <cstdlib>

#include "packs/lists/CPatchMetaFile.h"
#include "packs/lists/CSetupMetaFile.h"
#include "packs/lists/CVersionInfo.h"
#include "packs/translate/TranslatedFiles.h"

using namespace PFSX;
using PFS::CMemFile;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void ReadPatches(CMemFile& input) {
    CPatchMetaFile list;
    list.LoadFrom(input);
    // ~0u is the largest unsigned value, so only a route that ends exactly there can satisfy it.
    for (const unsigned to : {200u, ~0u}) {
        std::vector<PatchInfo> route;
        // A failed search must also leave the route empty.
        Require(list.GetPatchInfosFromVersion(route, 100, to) ? route.back().to >= to : route.empty());
    }
}

void ReadSetup(CMemFile& input) {
    SetupMetaVector list, again;
    CMemFile saved;
    // Input that is refused ends the check quietly; what was saved must load with as many entries.
    if (CSetupMetaFile::Load(input, list) && CSetupMetaFile::Save(saved, list))
        Require(CSetupMetaFile::Load(saved, again) && again.size() == list.size());
}

void ReadVersion(CMemFile& input) {
    CVersionInfo info, again;
    CMemFile saved;
    if (info.LoadFrom(input) && info.SaveTo(saved, CVersionInfo::kAllTypes))
        Require(again.LoadFrom(saved) && again.version == info.version);
}

void Translate(CMemFile& input) {
    CMemFile ignored, encoded, decoded;
    // Arbitrary bytes may fail in these two calls, so their results are ignored.
    DecodeFile(input, ignored, kZipCode);
    EncodeFile(input, ignored, kX2OCode);
    // The calls above may have moved the position, and the comparison below is with the whole
    // input.
    input.Seek(0, PFS::FSM_BEGIN);
    Require(EncodeFile(input, encoded, kZpdCode) && encoded.Seek(0, PFS::FSM_BEGIN) == 0);
    Require(DecodeFile(encoded, decoded, kZipCode) && decoded.GetDataBlock() == input.GetDataBlock());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTranslateManager::GetInstance()->_Initialize();
    for (const auto read : {ReadPatches, ReadSetup, ReadVersion, Translate}) {
        // Each reader gets a file of its own, so that none starts where another stopped.
        CMemFile input(PFS::CDataBlock(data, static_cast<unsigned>(size)));
        read(input);
    }
    return 0;
}

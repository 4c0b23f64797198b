// Reads the input as "/files.meta". What is accepted must survive being written and read again.

#include <cstdlib>

#include "pfs/CEnv.h"
#include "pfs/meta/MetaFile.h"

using namespace PFS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MetaInfoMap infos;
    if (!CMetaDataRead::DoRead(CDataBlock(data, static_cast<unsigned>(size)), infos)) {
        const int code = CEnv::GetLastError();
        if (!infos.empty() || (code != kBadMetaFile && code != kBadMetaVersion)) std::abort();
        return 0;
    }

    const auto version = static_cast<uint16_t>(data[2] | data[3] << 8);
    CDataBlock written;
    MetaInfoMap again;
    if (!CMetaDataWrite::DoWriteByVersion(written, infos, version)) std::abort();
    if (!CMetaDataRead::DoRead(written, again) || again != infos) std::abort();
    return 0;
}

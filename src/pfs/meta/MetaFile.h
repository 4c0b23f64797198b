#pragma once

#include "pfs/CBaseFile.h"
#include "pfs/CDataBlock.h"
#include "pfs/meta/CMetaInfo.h"

/// Reading and writing "/files.meta"; the format is in docs/formats/files-meta.md.
namespace PFS {

struct CMetaFileRead {
    /// Adds the records from the file's position on to `infos`, which must then hold exactly as many as the
    /// file. On failure `infos` is unchanged and the last error is kBadMetaFile or kBadMetaVersion.
    static bool DoRead(CBaseFile& file, MetaInfoMap& infos);
};

struct CMetaDataRead {
    static bool DoRead(const CDataBlock& block, MetaInfoMap& infos);
};

struct CMetaFileWrite {
    /// Writes at the file's position and ends the file there. An unknown version fails with kBadMetaVersion.
    static bool DoWriteByVersion(CBaseFile& file, const MetaInfoMap& infos, uint16_t version);
    static bool DoWrite(CBaseFile& file, const MetaInfoMap& infos) {
        return DoWriteByVersion(file, infos, kMetaVersion10);
    }
};

struct CMetaDataWrite {
    /// Appends to the block.
    static bool DoWriteByVersion(CDataBlock& block, const MetaInfoMap& infos, uint16_t version);
    static bool DoWrite(CDataBlock& block, const MetaInfoMap& infos) {
        return DoWriteByVersion(block, infos, kMetaVersion10);
    }
};

}  // namespace PFS

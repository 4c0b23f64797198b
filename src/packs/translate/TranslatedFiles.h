#pragma once

#include <string>

#include "packs/translate/Translators.h"
#include "pfs/CFile.h"
#include "pfs/MemoryFiles.h"

/// Translating and checking files by what their meta information says. Paths are virtual. Everything answers false
/// on failure and leaves the reason in the last error.
namespace PFSX {

// These three open only a file that has meta information. Where that names no translator they are a plain CFile;
// otherwise they read the translation from a temporary file, and fail with kAccessDenied for any other use.

class CEncodeFile : public PFS::CFile {
public:
    bool Open(const std::string& path, unsigned mode, PFS::FILE_ACCESS access) override;
};

/// "ZPD " and "X2O " files are read as they are stored.
class CDecodeFile : public PFS::CFile {
public:
    bool Open(const std::string& path, unsigned mode, PFS::FILE_ACCESS access) override;
};

/// Decodes, and encodes again.
class CFileEx : public PFS::CFile {
public:
    bool Open(const std::string& path, unsigned mode, PFS::FILE_ACCESS access) override;
};

/// The whole of a file in memory, as it is stored; the file itself is closed again.
class CSyncFile : public PFS::CImageFile {
public:
    using CImageFile::Open;
    bool Open(const std::string& path);
};

/// Each translates with the source's translator, or copies, and gives the destination the source's meta information.
/// A translation that fails leaves the destination alone.
bool EncodeFile(const std::string& source, const std::string& destination);
/// A "BDF " source is applied to the destination as a patch.
bool DecodeFile(const std::string& source, const std::string& destination);
/// Decodes, and encodes again.
bool TranslateFile(const std::string& source, const std::string& destination);
/// Decodes, and checks the source or the result against the meta information.
bool DecodeFileEn(const std::string& source, const std::string& destination);

/// Applies a "BDF " patch, given that a decoder has been registered; the result gets the patch's meta information.
bool PatchFile(const std::string& source, const std::string& patch, const std::string& destination);
inline bool PatchFile(const std::string& target, const std::string& patch) {
    return PatchFile(target, patch, target);
}

/// Patches are not made here: both do nothing.
inline bool DiffFile(const std::string&, const std::string&, const std::string&) {
    return false;
}
inline bool DiffFile(PFS::CBaseFile&, PFS::CBaseFile&, PFS::CBaseFile&) {
    return true;
}

/// The same on open files, from their positions on. Without a code they copy.
bool EncodeFile(PFS::CBaseFile& source, PFS::CBaseFile& destination, uint32_t code);
bool DecodeFile(PFS::CBaseFile& source, PFS::CBaseFile& destination, uint32_t code);
bool TranslateFile(PFS::CBaseFile& source, PFS::CBaseFile& destination, uint32_t encoder, uint32_t decoder);
/// Both files are at their beginnings, and the destination can be read.
bool DecodeFileEn(PFS::CBaseFile& source, PFS::CBaseFile& destination, const PFS::CMetaInfo& info);

/// Compares size and hash with the first pair of the meta information; a difference is kBadFormat.
bool CheckFile(const std::string& path);
bool CheckFile(PFS::CBaseFile& file, const PFS::CMetaInfo& info);
/// With the second pair, which is that of the stored form.
bool CheckFile2(const std::string& path);
bool CheckFile2(PFS::CBaseFile& file, const PFS::CMetaInfo& info);
/// With the pair that describes the stored bytes; passes when there is none.
bool CheckFileEx(const std::string& path);
bool CheckFileEx(PFS::CBaseFile& file, const PFS::CMetaInfo& info);

}  // namespace PFSX

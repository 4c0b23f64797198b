#include "packs/translate/TranslatedFiles.h"

#include "packs/translate/CFileTranslater.h"
#include "pfs/CEnv.h"
#include "pfs/meta/FileHash.h"
#include "pfs/native/CNativeFile.h"
#include "pfs/zip/DeflateFiles.h"

namespace PFSX {

using namespace PFS;

namespace {

bool IsStoredAsItIs(uint32_t code) {
    return code == kNoTranslator || code == kX2OCode;
}

bool Succeeded(bool result) {
    return result || CEnv::Report(CEnv::GetLastErrorOr(kBadFormat));
}

bool Rewind(CBaseFile& file) {
    return file.Seek(0, FSM_BEGIN) == 0;
}

bool OpenTranslated(CFile& file, const std::string& path, unsigned mode, FILE_ACCESS access, uint32_t encoder,
                    uint32_t decoder) {
    if (mode != FM_OPEN || access != FA_READ) return CEnv::Report(kAccessDenied);
    file.Close();
    CFileTranslater translater(path, encoder, decoder);
    if (!CEnv::Report(translater.DoTranslate())) return false;
    file.AttackBaseFile(translater.DetachResultFile());
    return true;
}

bool TranslateWithMeta(const std::string& source, const std::string& secondSource, const std::string& destination,
                       uint32_t encoder, uint32_t decoder, const CMetaInfo& info) {
    return CEnv::Report(CFileTranslater(source, secondSource, destination, encoder, decoder).DoTranslate()) &&
           CEnv::SetFileMetaInfo(destination, info);
}

bool HasSizeAndHash(CBaseFile& file, uint64_t size, uint64_t hash) {
    CMetaInfo measured;
    const bool matches = CFileMetaInfo::GetInstance().MakeFileMetaInfo(file, measured) &&
                         measured.GetFileSize() == size && measured.GetFileHash() == hash;
    return matches || CEnv::Report(kBadFormat);
}

bool CheckPath(const std::string& path, bool (*check)(CBaseFile&, const CMetaInfo&)) {
    CMetaInfo info;
    CFile file;
    return CEnv::GetFileMetaInfo(path, info) && file.Open(path, FM_OPEN, FA_READ) && check(file, info);
}

bool CheckThenDecode(CBaseFile& source, CBaseFile& destination, const CMetaInfo& info) {
    if (!CheckFileEx(source, info)) return false;
    if (Rewind(source)) return DecodeFile(source, destination, info.GetTSID());
    // A large entry of a read-only package cannot seek back.
    CImageFile whole(source.GetImage());
    return Succeeded(whole.GetSize() == source.GetSize()) && DecodeFile(whole, destination, info.GetTSID());
}

bool DecodeThenCheck(CBaseFile& source, CBaseFile& destination, const CMetaInfo& info) {
    if (!DecodeFile(source, destination, info.GetTSID()) || !Succeeded(Rewind(destination))) return false;
    if (info.GetTSID() != kZpdCode) return CheckFile(destination, info);
    CZipReadFile inflated(destination, info.GetFileSize(), true);
    return CheckFile(inflated, info) && (inflated.GetPos() == info.GetFileSize() || CEnv::Report(kBadFormat));
}

}  // namespace

bool CEncodeFile::Open(const std::string& path, unsigned mode, FILE_ACCESS access) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(path, info)) return false;
    if (info.GetTSID() == kNoTranslator) return CFile::Open(path, mode, access);
    return OpenTranslated(*this, path, mode, access, info.GetTSID(), kNoTranslator);
}

bool CDecodeFile::Open(const std::string& path, unsigned mode, FILE_ACCESS access) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(path, info)) return false;
    if (IsStoredAsItIs(info.GetTSID()) || info.GetTSID() == kZpdCode) return CFile::Open(path, mode, access);
    return OpenTranslated(*this, path, mode, access, kNoTranslator, info.GetTSID());
}

bool CFileEx::Open(const std::string& path, unsigned mode, FILE_ACCESS access) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(path, info)) return false;
    if (info.GetFilePfsxAttributes() == 0) return CFile::Open(path, mode, access);
    return OpenTranslated(*this, path, mode, access, info.GetTSID(), info.GetTSID());
}

bool CSyncFile::Open(const std::string& path) {
    CFile file;
    if (!file.Open(path, FM_OPEN, FA_READ)) return false;
    const CImageData image = file.GetImage();
    return Succeeded(image.GetSize() == file.GetSize()) && Open(image);
}

bool EncodeFile(const std::string& source, const std::string& destination) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(source, info)) return false;
    if (info.GetTSID() == kNoTranslator) return CEnv::FileCopy(source, destination, false);
    if (info.GetTSID() == kBdfCode) return CEnv::Report(kNoEncoder);
    return TranslateWithMeta(source, {}, destination, info.GetTSID(), kNoTranslator, info);
}

bool DecodeFile(const std::string& source, const std::string& destination) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(source, info)) return false;
    if (IsStoredAsItIs(info.GetTSID())) return CEnv::FileCopy(source, destination, false);
    if (info.GetTSID() == kBdfCode) return PatchFile(destination, source);
    return TranslateWithMeta(source, {}, destination, kNoTranslator, info.GetTSID(), info);
}

bool TranslateFile(const std::string& source, const std::string& destination) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(source, info)) return false;
    if (info.GetFilePfsxAttributes() == 0) return CEnv::FileCopy(source, destination, false);
    return TranslateWithMeta(source, {}, destination, info.GetTSID(), info.GetTSID(), info);
}

bool DecodeFileEn(const std::string& source, const std::string& destination) {
    CMetaInfo info;
    CFile file;
    CTempFile checked;
    if (!CEnv::GetFileMetaInfo(source, info) || !file.Open(source, FM_OPEN, FA_READ) || !checked.Open()) return false;
    if (!DecodeFileEn(file, checked, info)) return false;
    return Succeeded(Rewind(checked) && file.Open(destination, FM_REPLACE, FA_READWRITE) &&
                     CopyFileData(checked, file)) &&
           CEnv::AddFileMetaInfo(destination, info);
}

bool PatchFile(const std::string& source, const std::string& patch, const std::string& destination) {
    CMetaInfo info;
    if (!CEnv::GetFileMetaInfo(patch, info)) return false;
    if (info.GetTSID() != kBdfCode) return CEnv::Report(kNoDecoder);
    return TranslateWithMeta(source, patch, destination, kNoTranslator, kBdfCode, info);
}

bool EncodeFile(CBaseFile& source, CBaseFile& destination, uint32_t code) {
    return TranslateFile(source, destination, code, kNoTranslator);
}

bool DecodeFile(CBaseFile& source, CBaseFile& destination, uint32_t code) {
    return TranslateFile(source, destination, kNoTranslator, IsStoredAsItIs(code) ? uint32_t{kNoTranslator} : code);
}

bool TranslateFile(CBaseFile& source, CBaseFile& destination, uint32_t encoder, uint32_t decoder) {
    if (encoder == kNoTranslator && decoder == kNoTranslator) return Succeeded(CopyFileData(source, destination));
    return CEnv::Report(CFileTranslater(&source, &destination, encoder, decoder).DoTranslate());
}

bool DecodeFileEn(CBaseFile& source, CBaseFile& destination, const CMetaInfo& info) {
    const bool describesSource = IsStoredAsItIs(info.GetTSID()) || !info.IsV10();
    return describesSource ? CheckThenDecode(source, destination, info) : DecodeThenCheck(source, destination, info);
}

bool CheckFile(const std::string& path) {
    return CheckPath(path, CheckFile);
}

bool CheckFile2(const std::string& path) {
    return CheckPath(path, CheckFile2);
}

bool CheckFileEx(const std::string& path) {
    return CheckPath(path, CheckFileEx);
}

bool CheckFile(CBaseFile& file, const CMetaInfo& info) {
    return HasSizeAndHash(file, info.GetFileSize(), info.GetFileHash());
}

bool CheckFile2(CBaseFile& file, const CMetaInfo& info) {
    return HasSizeAndHash(file, info.GetFileSize2(), info.GetFileHash2());
}

bool CheckFileEx(CBaseFile& file, const CMetaInfo& info) {
    if (IsStoredAsItIs(info.GetTSID())) return CheckFile(file, info);
    return info.IsV10() || CheckFile2(file, info);
}

}  // namespace PFSX

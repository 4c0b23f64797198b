/*
 * Computes MD5 hashes of file contents and paths, and fills meta information with them.
 * CFileMetaInfo hands the open file to its current hash method; the MD5 one reads it in pieces and
 * folds the digest to 64 bits. The size comes from the file as a whole but the hash from the
 * current position on, so the two match only for a file at its start.
 */
#include "pfs/meta/FileHash.h"

namespace PFS {
namespace helper {
namespace {

constexpr unsigned kDigestSize = 16;

template <class Result>
bool HashRestOfFile(CBaseFile& file, Result& result) {
    CMD5Hash md5;
    uint8_t piece[4096];
    while (const unsigned count = file.Read(piece, sizeof piece)) {
        // A failed read also enters the loop, and must be caught before its value serves as a
        // size.
        if (count == kIoFailed) return false;
        md5.Update(piece, count);
    }
    md5.Final(result);
    return true;
}

}  // namespace

void CMD5Hash::Final(CDataBlock& digest) {
    digest.Resize(kDigestSize);
    MD5Final(digest.GetData(), &mContext);
}

void CMD5Hash::Final(uint64_t& folded) {
    uint64_t halves[kDigestSize / sizeof(uint64_t)];
    MD5Final(reinterpret_cast<unsigned char*>(halves), &mContext);
    folded = halves[0] ^ halves[1];
}

void CFileNameHash::Update(const std::string& path, const uint64_t& seed) {
    // The base is named because this Update hides its overloads. "/ab" feeds 3 bytes without a
    // terminator, then the 8 of the seed.
    CMD5Hash::Update(path.data(), static_cast<unsigned>(path.size()));
    CMD5Hash::Update(seed);
}

bool CMD5FileHashMethod::MakeFileHash(CBaseFile& file, uint64_t& hash) const {
    return HashRestOfFile(file, hash);
}

bool CMD5FileHashMethod::MakeFileHash(CBaseFile& file, CDataBlock& digest) const {
    return HashRestOfFile(file, digest);
}

const CDefaultMD5FileHashMethod& CDefaultMD5FileHashMethod::GetInstance() {
    static const CDefaultMD5FileHashMethod instance;
    return instance;
}

}  // namespace helper

CFileMetaInfo& CFileMetaInfo::GetInstance() {
    static CFileMetaInfo instance;
    return instance;
}

bool CFileMetaInfo::MakeFileMetaInfo(CBaseFile& file, CMetaInfo& info) const {
    info.SetFileSize(file.GetSize());
    uint64_t hash = 0;
    if (!mMethod->MakeFileHash(file, hash)) return false;
    info.SetFileHash(hash);
    return true;
}

bool CFileMetaInfo::MakeFileMetaInfo2(CBaseFile& file, CMetaInfo& info) const {
    // Measuring into a temporary leaves the first pair of `info` alone. The size is passed on even
    // when hashing fails.
    CMetaInfo measured;
    const bool hashed = MakeFileMetaInfo(file, measured);
    info.SetFileSize2(measured.GetFileSize());
    if (hashed) info.SetFileHash2(measured.GetFileHash());
    return hashed;
}

bool CFileMetaInfo::MakeFileMetaInfoBoth(CBaseFile& file, CMetaInfo& info) const {
    if (!MakeFileMetaInfo(file, info)) return false;
    info.SetFileSize2(info.GetFileSize());
    info.SetFileHash2(info.GetFileHash());
    return true;
}

}  // namespace PFS

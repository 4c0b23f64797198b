#include "packs/translate/Translators.h"

#include <span>

#include "packs/lists/ListFiles.h"
#include "pfs/CEnv.h"
#include "pfs/XBuffer.h"
#include "pfs/zip/ZipStreams.h"

namespace PFSX {

using namespace PFS;
using ZIPFILE::helper::CZipStreamException;

namespace {

constexpr int kFastestLevel = 1;
constexpr int kSmallestLevel = 9;

int FileFailure() {
    return CEnv::GetLastErrorOr(kBadFormat);
}

bool Put(CBaseFile& file, std::span<const uint8_t> bytes) {
    return Zandrel::FWrite(&file, bytes.data(), static_cast<unsigned>(bytes.size()));
}

int Copy(CBaseFile& source, CBaseFile& destination) {
    return CopyFileData(source, destination) ? kOk : FileFailure();
}

template <int kLevel>
int Deflate(CBaseFile& source, CBaseFile& destination) try {
    ZIPFILE::helper::CZipStreamDeflate deflater(kLevel);
    CDataBlock out;
    uint8_t piece[4096];
    while (const unsigned count = source.Read(piece, sizeof piece)) {
        if (count == kIoFailed) return FileFailure();
        deflater.Deflate(piece, count, out);
        if (!Put(destination, out.Bytes())) return FileFailure();
    }
    // A deflater that was given nothing has no closing bytes either.
    constexpr uint8_t kEmptyStream[] = {0x03, 0x00};
    if (deflater.End(out) == 0) out.Assign(kEmptyStream, sizeof kEmptyStream);
    return Put(destination, out.Bytes()) ? kOk : FileFailure();
} catch (const CZipStreamException&) {
    return kBadFormat;
}

int Inflate(CBaseFile& source, CBaseFile& destination) try {
    ZIPFILE::helper::CZipStreamInflate inflater(true);
    CDataBlock out;
    uint8_t piece[1024];
    do {
        const unsigned count = source.Read(piece, sizeof piece);
        if (count == kIoFailed) return FileFailure();
        if (count == 0) return kInflateFailed;
        inflater.Inflate(piece, count, out);
        if (!Put(destination, out.Bytes())) return FileFailure();
    } while (inflater.IsUnfinished());
    return kOk;
} catch (const CZipStreamException&) {
    return kInflateFailed;
}

int CopyOctetDocument(CBaseFile& source, CBaseFile& destination) {
    XMLIO::CFileReader reader;
    if (const int result = OpenXmlFile(reader, source)) return result;
    Zandrel::XBuffer octets;
    reader.SaveAsOctets(octets);
    if (octets.size() == 0) return kBadFormat;
    return Put(destination, octets.bytes()) ? kOk : FileFailure();
}

struct BuiltIn {
    uint32_t code;
    int (*encode)(CBaseFile& source, CBaseFile& destination);
    int (*decode)(CBaseFile& source, CBaseFile& destination);
};
using Group = std::span<const BuiltIn>;

constexpr BuiltIn kX2OGroup[] = {{kX2OCode, CopyOctetDocument, Copy}};
constexpr BuiltIn kZipGroup[] = {
    {kZipCode, Deflate<kSmallestLevel>, Inflate},
    {kZpdCode, Deflate<kFastestLevel>, Copy},
    {kDdsCode, Deflate<kSmallestLevel>, Inflate},
    {kBzfCode, Deflate<kSmallestLevel>, Inflate},
};

class CBuiltInEncoder final : public CEncoder {
public:
    explicit CBuiltInEncoder(const BuiltIn& kind) : CEncoder(kind.code), mKind(kind) {}

    int DoEncode() override { return mSource ? mKind.encode(*mSource, *mDestination) : kNoFile; }
    std::unique_ptr<CEncoder> Clone() const override { return std::make_unique<CBuiltInEncoder>(mKind); }

private:
    const BuiltIn& mKind;
};

class CBuiltInDecoder final : public CDecoder {
public:
    explicit CBuiltInDecoder(const BuiltIn& kind) : CDecoder(kind.code), mKind(kind) {}

    int DoDecode() override { return mSource ? mKind.decode(*mSource, *mDestination) : kNoFile; }
    std::unique_ptr<CDecoder> Clone() const override { return std::make_unique<CBuiltInDecoder>(mKind); }

private:
    const BuiltIn& mKind;
};

template <class Translator>
std::unique_ptr<Translator> MakeItem(Group group, int index) {
    if (index < 0 || index >= std::ssize(group)) return nullptr;
    return std::make_unique<Translator>(group[static_cast<size_t>(index)]);
}

void Register(Group group) {
    for (const BuiltIn& kind : group) {
        CTranslateManager::GetInstance()->RegisterEncoder(CBuiltInEncoder(kind));
        CTranslateManager::GetInstance()->RegisterDecoder(CBuiltInDecoder(kind));
    }
}

template <class Translator>
std::unique_ptr<Translator> CloneOf(const std::map<uint32_t, std::unique_ptr<Translator>>& prototypes, uint32_t code) {
    const auto found = prototypes.find(code);
    return found != prototypes.end() ? found->second->Clone() : nullptr;
}

}  // namespace

void CTranslateBase::SetFiles(CBaseFile& source, CBaseFile* secondSource, CBaseFile& destination) {
    mSource = &source;
    mSecondSource = secondSource;
    mDestination = &destination;
}

CTranslateManager* CTranslateManager::GetInstance() {
    static CTranslateManager instance;
    return &instance;
}

std::unique_ptr<CEncoder> CTranslateManager::GetEncoder(uint32_t code) const {
    return CloneOf(mEncoders, code);
}

std::unique_ptr<CDecoder> CTranslateManager::GetDecoder(uint32_t code) const {
    return CloneOf(mDecoders, code);
}

int CTranslateManager::_Initialize() {
    X2O::Initialize();
    ZIP::Initialize();
    return kOk;
}

void CTranslateManager::_UnInitialize() {
    mEncoders.clear();
    mDecoders.clear();
}

void X2O::Initialize() {
    Register(kX2OGroup);
}
int X2O::GetEncoderCount() {
    return std::ssize(kX2OGroup);
}
int X2O::GetDecoderCount() {
    return std::ssize(kX2OGroup);
}
std::unique_ptr<CEncoder> X2O::GetEncoderItem(int index) {
    return MakeItem<CBuiltInEncoder>(kX2OGroup, index);
}
std::unique_ptr<CDecoder> X2O::GetDecoderItem(int index) {
    return MakeItem<CBuiltInDecoder>(kX2OGroup, index);
}

void ZIP::Initialize() {
    Register(kZipGroup);
}
int ZIP::GetEncoderCount() {
    return std::ssize(kZipGroup);
}
int ZIP::GetDecoderCount() {
    return std::ssize(kZipGroup);
}
std::unique_ptr<CEncoder> ZIP::GetEncoderItem(int index) {
    return MakeItem<CBuiltInEncoder>(kZipGroup, index);
}
std::unique_ptr<CDecoder> ZIP::GetDecoderItem(int index) {
    return MakeItem<CBuiltInDecoder>(kZipGroup, index);
}

}  // namespace PFSX

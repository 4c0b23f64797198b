#include "packs/translate/CFileTranslater.h"

#include "pfs/CEnv.h"
#include "pfs/native/CNativeFile.h"

namespace PFSX {

using namespace PFS;

namespace {

int CodeOf(bool succeeded) {
    return succeeded ? kOk : CEnv::GetLastErrorOr(kBadFormat);
}

}  // namespace

CFileTranslater::CFileTranslater(std::string source, std::string secondSource, std::string destination,
                                 uint32_t encoder, uint32_t decoder)
    : mEncoderCode(encoder), mDecoderCode(decoder) {
    mSource.path = std::move(source);
    mSecondSource.path = std::move(secondSource);
    mDestination.path = std::move(destination);
}

CFileTranslater::CFileTranslater(CBaseFile* source, CBaseFile* destination, uint32_t encoder, uint32_t decoder)
    : mEncoderCode(encoder), mDecoderCode(decoder) {
    mSource.given = source;
    mDestination.given = destination;
}

int CFileTranslater::Slot::OpenForReading() {
    if (!given) owned.reset(CEnv::OpenFile(path, FM_OPEN, FA_READ));
    return CodeOf(Get() != nullptr);
}

int CFileTranslater::DoTranslate() {
    if (const int code = _Initialize()) return code;
    if (const int code = RunTranslators()) return code;
    if (const int code = CodeOf(mDestination.Get()->SetEnd())) return code;
    return mDestination.path.empty() ? kOk : StoreAtDestinationPath();
}

int CFileTranslater::_Initialize() {
    if (mEncoderCode == kNoTranslator && mDecoderCode == kNoTranslator) return kNoDecoder;
    if (const int code = mSource.OpenForReading()) return code;
    if (const int code = mSecondSource.path.empty() ? kOk : mSecondSource.OpenForReading()) return code;

    const CTranslateManager& registry = *CTranslateManager::GetInstance();
    if (mDecoderCode != kNoTranslator && !(mDecoder = registry.GetDecoder(mDecoderCode))) return kNoDecoder;
    if (mEncoderCode != kNoTranslator && !(mEncoder = registry.GetEncoder(mEncoderCode))) return kNoEncoder;

    if (mDestination.given) {
        mResultStart = mDestination.given->GetPos();
        return kOk;
    }
    auto* result = new CTempFile;
    mDestination.owned.reset(result);
    return CodeOf(result->Open());
}

int CFileTranslater::RunTranslators() {
    CBaseFile* source = mSource.Get();
    CBaseFile* second = mSecondSource.Get();
    CTempFile decoded;
    if (mDecoder) {
        if (mEncoder && !decoded.Open()) return CodeOf(false);
        mDecoder->SetFiles(*source, second, mEncoder ? decoded : *mDestination.Get());
        if (const int code = mDecoder->DoDecode(); code != kOk || !mEncoder) return code;
        if (decoded.Seek(0, FSM_BEGIN) != 0) return CodeOf(false);
        // What a patch made is encoded against what it was applied to.
        if (second) second = source;
        source = &decoded;
    }
    mEncoder->SetFiles(*source, second, *mDestination.Get());
    return mEncoder->DoEncode();
}

int CFileTranslater::StoreAtDestinationPath() {
    mSource.owned.reset();
    mSecondSource.owned.reset();
    const FilePtr result = std::move(mDestination.owned);
    if (result->Seek(0, FSM_BEGIN) != 0) return CodeOf(false);
    mDestination.owned.reset(CEnv::OpenFile(mDestination.path, FM_REPLACE, FA_READWRITE));
    return CodeOf(mDestination.owned && CopyFileData(*result, *mDestination.owned));
}

CBaseFile* CFileTranslater::DetachResultFile() {
    CBaseFile* result = mDestination.given ? std::exchange(mDestination.given, nullptr) : mDestination.owned.release();
    if (result) result->Seek(static_cast<int64_t>(mResultStart), FSM_BEGIN);
    return result;
}

}  // namespace PFSX

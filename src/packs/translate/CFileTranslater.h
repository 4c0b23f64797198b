#pragma once

#include <string>

#include "packs/translate/Translators.h"

namespace PFSX {

/// Runs a decoder, an encoder, or the one after the other, between two files; a code of 0 leaves its step out.
/// Paths are virtual. Without a destination the result is a temporary file. An object translates once.
///
/// A destination named by path is opened only when the translation has succeeded, so it may be one of the sources.
class CFileTranslater {
public:
    CFileTranslater(std::string source, uint32_t encoder, uint32_t decoder)
        : CFileTranslater(std::move(source), {}, {}, encoder, decoder) {}
    CFileTranslater(std::string source, std::string destination, uint32_t encoder, uint32_t decoder)
        : CFileTranslater(std::move(source), {}, std::move(destination), encoder, decoder) {}
    CFileTranslater(std::string source, std::string secondSource, std::string destination, uint32_t encoder,
                    uint32_t decoder);
    /// The files stay the caller's, and are used from their positions on.
    CFileTranslater(PFS::CBaseFile* source, PFS::CBaseFile* destination, uint32_t encoder, uint32_t decoder);

    /// 0 or a code. The destination ends where the result does.
    int DoTranslate();
    /// The destination, at the beginning of the result; the caller closes it (CEnv::CloseFile).
    PFS::CBaseFile* DetachResultFile();

private:
    /// A file that was given, or else is opened here.
    struct Slot {
        PFS::CBaseFile* Get() const { return given ? given : owned.get(); }
        int OpenForReading();

        std::string path;
        PFS::CBaseFile* given = nullptr;
        PFS::FilePtr owned;
    };

    int _Initialize();
    int RunTranslators();
    int StoreAtDestinationPath();

    Slot mSource;
    Slot mSecondSource;
    Slot mDestination;
    uint64_t mResultStart = 0;
    uint32_t mEncoderCode;
    uint32_t mDecoderCode;
    std::unique_ptr<CEncoder> mEncoder;
    std::unique_ptr<CDecoder> mDecoder;
};

}  // namespace PFSX

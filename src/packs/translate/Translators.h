#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "pfs/CBaseFile.h"
#include "pfs/meta/CMetaInfo.h"

/// A file may be stored transformed; its meta information then names the translator by a code of four characters.
/// Ordinary reads deliver the stored bytes: translators act only where they are called.
namespace PFSX {

enum TranslatorCode : uint32_t {
    kNoTranslator = 0,
    kZipCode = 0x2050495A,           ///< "ZIP ": raw deflate
    kZpdCode = PFS::kZpdTranslator,  ///< "ZPD ": raw deflate that decoding leaves as it is, for a package to inflate
    kDdsCode = 0x20534444,           ///< "DDS ": raw deflate
    kBzfCode = 0x20465A42,           ///< "BZF ": raw deflate
    kX2OCode = 0x204F3258,           ///< "X2O ": an XML document in octet form, copied both ways
    kBdfCode = 0x20464442,           ///< "BDF ": a patch, for which no translator is built in
};

/// Beside the file system's own codes.
enum TranslateError : int {
    kBadFormat = -1998,  ///< cannot be encoded, or is not what the meta information says
    kNoDecoder = -1999,
    kNoEncoder = -2000,
};

class CTranslateBase {
public:
    explicit CTranslateBase(uint32_t code) : mCode(code) {}
    virtual ~CTranslateBase() = default;

    uint32_t GetTSID() const { return mCode; }
    /// The files must outlive the translation, which works from their positions on. Only patches have a second source.
    void SetFiles(PFS::CBaseFile& source, PFS::CBaseFile* secondSource, PFS::CBaseFile& destination);

protected:
    PFS::CBaseFile* mSource = nullptr;
    PFS::CBaseFile* mSecondSource = nullptr;
    PFS::CBaseFile* mDestination = nullptr;

private:
    uint32_t mCode;
};

class CEncoder : public CTranslateBase {
public:
    using CTranslateBase::CTranslateBase;

    /// 0 or a code.
    virtual int DoEncode() = 0;
    /// Of the same kind and code, without files.
    virtual std::unique_ptr<CEncoder> Clone() const = 0;
};

class CDecoder : public CTranslateBase {
public:
    using CTranslateBase::CTranslateBase;

    /// 0 or a code; kInflateFailed for a deflate stream that is damaged or cut short.
    virtual int DoDecode() = 0;
    virtual std::unique_ptr<CDecoder> Clone() const = 0;
};

/// The process's translators by code. It is empty until _Initialize, which start-up does not call. Not locked.
class CTranslateManager {
public:
    static CTranslateManager* GetInstance();

    /// Keep a clone, unless the code has a translator already.
    void RegisterEncoder(const CEncoder& encoder) { mEncoders.emplace(encoder.GetTSID(), encoder.Clone()); }
    void RegisterDecoder(const CDecoder& decoder) { mDecoders.emplace(decoder.GetTSID(), decoder.Clone()); }
    /// A new translator; null for an unknown code.
    std::unique_ptr<CEncoder> GetEncoder(uint32_t code) const;
    std::unique_ptr<CDecoder> GetDecoder(uint32_t code) const;

    /// Registers the built-in translators. Answers 0.
    int _Initialize();
    /// Forgets every translator.
    void _UnInitialize();

    // There are no plug-ins: these do nothing.
    int _RegisterPlugin() const { return 1; }
    int _OnFindPlugin(int found) const { return found; }

private:
    std::map<uint32_t, std::unique_ptr<CEncoder>> mEncoders;
    std::map<uint32_t, std::unique_ptr<CDecoder>> mDecoders;
};

// The two built-in groups. Initialize registers a group; an item is new, or null past the count.

/// "X2O ".
namespace X2O {
void Initialize();
int GetEncoderCount();
int GetDecoderCount();
std::unique_ptr<CEncoder> GetEncoderItem(int index);
std::unique_ptr<CDecoder> GetDecoderItem(int index);
}  // namespace X2O

/// "ZIP ", "ZPD ", "DDS " and "BZF ".
namespace ZIP {
void Initialize();
int GetEncoderCount();
int GetDecoderCount();
std::unique_ptr<CEncoder> GetEncoderItem(int index);
std::unique_ptr<CDecoder> GetDecoderItem(int index);
}  // namespace ZIP

}  // namespace PFSX

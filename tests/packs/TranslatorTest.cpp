#include <gtest/gtest.h>

#include "packs/translate/TranslatedFiles.h"
#include "pfs/CEnv.h"
#include "support/pfs/PfsSandbox.h"
#include "support/pfs/ZipBuilder.h"

using namespace PFS;
using namespace PFSX;

namespace {

const std::string kText = SampleData(300'000);
/// One string, "a", and a root element of that name.
const std::string kOctets("\x89\xAB\xCD\xEF\x01\x04\x61\0\0\0\0\0\x01\0\0", 15);

/// A patch is appended to what it patches.
class AppendingDecoder : public CDecoder {
public:
    AppendingDecoder() : CDecoder(kBdfCode) {}
    int DoDecode() override {
        return !CopyFileData(*mSource, *mDestination) || !CopyFileData(*mSecondSource, *mDestination);
    }
    std::unique_ptr<CDecoder> Clone() const override { return std::make_unique<AppendingDecoder>(); }
};

class Translators : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CEnv::Mount("/t", mBox.Path("t"), FS_NATIVE, MF_WRITABLE));
        CTranslateManager::GetInstance()->_Initialize();
    }
    void TearDown() override { CTranslateManager::GetInstance()->_UnInitialize(); }

    /// Meta information for a file whose content is kText.
    static CMetaInfo InfoFor(uint32_t code) {
        CMetaInfo info;
        info.SetTSID(code);
        info.SetFileSize(kText.size());
        info.SetFileHash(CEnv::MakeStringHash(kText));
        return info;
    }

    static void Store(const std::string& path, const std::string& bytes, const CMetaInfo& info) {
        ASSERT_TRUE(WriteVirtualFile(path, bytes) && CEnv::AddFileMetaInfo(path, info));
    }

    static int Code(bool succeeded) { return succeeded ? kOk : CEnv::GetLastError(); }

    template <class File>
    static std::string ReadThrough(const std::string& path) {
        File file;
        CMemFile bytes;
        return file.Open(path, FM_OPEN, FA_READ) && CopyFileData(file, bytes) ? std::string(bytes.GetImage().View())
                                                                              : "?";
    }

    PfsSandbox mBox;
};

}  // namespace

TEST_F(Translators, EachRoundTrips) {
    for (const uint32_t code : {kZipCode, kZpdCode, kDdsCode, kBzfCode}) {
        for (const std::string& text : {kText, std::string()}) {
            Store("/t/plain", text, InfoFor(code));
            ASSERT_TRUE(EncodeFile("/t/plain", "/t/packed"));
            const std::string packed = *ReadVirtualFile("/t/packed");
            EXPECT_TRUE(RawInflate(packed) == text && ReadThrough<CEncodeFile>("/t/plain") == packed);

            const std::string& decoded = code == kZpdCode ? packed : text;
            EXPECT_TRUE(ReadThrough<CDecodeFile>("/t/packed") == decoded);
            EXPECT_TRUE(RawInflate(ReadThrough<CFileEx>("/t/packed")) == decoded);
            ASSERT_TRUE(DecodeFile("/t/packed", "/t/packed"));
            EXPECT_TRUE(ReadVirtualFile("/t/packed") == decoded);
        }
    }
    Store("/t/xml", kOctets, InfoFor(kX2OCode));
    ASSERT_TRUE(TranslateFile("/t/xml", "/t/copy"));
    EXPECT_EQ(ReadVirtualFile("/t/copy"), kOctets);
}

TEST_F(Translators, FailuresLeaveTheDestinationAlone) {
    using Operation = bool (*)(const std::string&, const std::string&);
    const std::string packed = RawDeflate(kText);
    const struct {
        const char* what;
        Operation operation;
        uint32_t code;
        std::string source;
        int error;
    } cases[] = {
        {"cut", DecodeFile, kZipCode, packed.substr(0, packed.size() - 1), -985},
        {"damaged", DecodeFile, kDdsCode, "\xFF" + packed, -985},
        {"no bytes", DecodeFile, kBzfCode, "", -985},
        {"unknown decoder", DecodeFile, 1, packed, -1999},
        {"unknown encoder", EncodeFile, 1, kText, -2000},
        {"a patch to encode", EncodeFile, kBdfCode, kText, -2000},
        {"a patch without a decoder", DecodeFile, kBdfCode, kText, -1999},
        {"text for octets", EncodeFile, kX2OCode, "<a/>", -1998},
        {"cut octets", EncodeFile, kX2OCode, kOctets.substr(0, 9), -2999},
        {"other content", DecodeFileEn, kZipCode, RawDeflate("other"), -1998},
        {"other plain content", DecodeFileEn, 0, "other", -1998},
        {"cut, and left deflated", DecodeFileEn, kZpdCode, packed.substr(0, 999), -1998},
    };
    ASSERT_TRUE(WriteVirtualFile("/t/to", "precious"));
    for (const auto& c : cases) {
        Store("/t/from", c.source, InfoFor(c.code));
        EXPECT_EQ(Code(c.operation("/t/from", "/t/to")), c.error) << c.what;
        EXPECT_EQ(ReadVirtualFile("/t/to"), "precious") << c.what;
    }

    Store("/t/from", packed, InfoFor(kZipCode));
    EXPECT_EQ(Code(CDecodeFile().Open("/t/from", FM_OPEN, FA_READWRITE)), -984);
    EXPECT_EQ(Code(CDecodeFile().Open("/t/unknown", FM_OPEN, FA_READ)), -991);
    CTranslateManager::GetInstance()->_UnInitialize();
    EXPECT_EQ(Code(CDecodeFile().Open("/t/from", FM_OPEN, FA_READ)), -1999);
}

TEST_F(Translators, DownloadsAreCheckedAndDecodedOutOfAPackage) {
    const std::string packed = RawDeflate(kText);
    const std::string package = ZipBuilder().Stored("packed", packed).Deflated("plain", kText).Build();
    ASSERT_TRUE(CEnv::Mount("/p", mBox.Write("p.zip", package), FS_RUNZIP, 0));
    CMetaInfo withStoredForm = InfoFor(kZipCode);
    withStoredForm.SetFileSize2(packed.size());
    withStoredForm.SetFileHash2(CEnv::MakeStringHash(packed));

    for (const CMetaInfo& info : {InfoFor(0), InfoFor(kZipCode), InfoFor(kZpdCode), withStoredForm}) {
        const std::string source = info.GetTSID() == 0 ? "/p/plain" : "/p/packed";
        ASSERT_TRUE(CEnv::AddFileMetaInfo(source, info));
        EXPECT_TRUE(CheckFileEx(source));
        EXPECT_EQ(CheckFile2(source), !info.IsV10());
        ASSERT_TRUE(DecodeFileEn(source, "/t/to"));
        EXPECT_TRUE(ReadVirtualFile("/t/to") == (info.GetTSID() == kZpdCode ? packed : kText));
        EXPECT_EQ(CheckFile("/t/to"), info.GetTSID() != kZpdCode);
    }
    Store("/t/other", RawDeflate("other"), withStoredForm);
    EXPECT_EQ(Code(DecodeFileEn("/t/other", "/t/to")), -1998);
}

TEST_F(Translators, ARegisteredDecoderAppliesPatches) {
    CTranslateManager::GetInstance()->RegisterDecoder(AppendingDecoder());
    Store("/t/target", "old", {});
    Store("/t/patch", "+new", InfoFor(kBdfCode));
    EXPECT_EQ(Code(PatchFile("/t/patch", "/t/target")), -1999);
    ASSERT_TRUE(DecodeFile("/t/patch", "/t/target"));
    EXPECT_EQ(ReadVirtualFile("/t/target"), "old+new");
}

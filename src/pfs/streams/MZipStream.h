#pragma once

#include "pfs/streams/MFileStream.h"

// A framed file starts with the bytes "ZIP" and 0, and a compressed stream follows. No codec is defined for that
// stream: a framed file can be recognised and begun, but moving bytes through it raises the engine assertion.

namespace Fennibar {

/// The compressed stream behind the frame. Every transfer asserts.
class MZipStream final : public MStream {
public:
    explicit MZipStream(MSafeRefCountPtr<MStream> inner) : MStream(inner->IsReading()), mInner(std::move(inner)) {}

    int Serialize(unsigned char* data, unsigned length) override;

private:
    MSafeRefCountPtr<MStream> mInner;
};

/// Reads a framed file through an MZipStream, and any other as MFileInputStream does. It cannot seek.
class MZipFileInputStream final : public IMFileInputStream {
public:
    /// Holds no file, as a prototype does.
    MZipFileInputStream();
    explicit MZipFileInputStream(const MString& path);

    int Serialize(unsigned char* data, unsigned length) override { return mSource->Serialize(data, length); }
    size_t GetBytesLeft() override { return mSource->GetBytesLeft(); }

    MFileInputStreamPtr CreateInstance(const MString& path) const override;
    /// The frame counts too.
    unsigned GetFileSize() const override { return mRaw->GetFileSize(); }
    bool IsValid() const override { return mRaw->IsValid(); }

private:
    MFileInputStreamPtr mRaw;
    MSafeRefCountPtr<MStream> mSource = mRaw;
};

/// Writes the frame on construction, and all else through an MZipStream.
class MZipFileOutputStream final : public IMFileOutputStream {
public:
    /// Holds no file, as a prototype does.
    MZipFileOutputStream();
    explicit MZipFileOutputStream(const MString& path);

    int Serialize(unsigned char* data, unsigned length) override { return mZip.Serialize(data, length); }

    MFileOutputStreamPtr CreateInstance(const MString& path) const override;
    bool IsValid() const override { return mRaw->IsValid(); }

private:
    MFileOutputStreamPtr mRaw;
    MZipStream mZip{mRaw};
};

}  // namespace Fennibar

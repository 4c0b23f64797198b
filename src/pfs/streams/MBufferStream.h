#pragma once

#include <vector>

#include "pfs/streams/MFileStream.h"

namespace Fennibar {

inline constexpr unsigned kDefaultStreamBufferSize = 10240;

/// Moves the bytes of another stream in blocks, in that stream's direction.
class MBufferStream final : public MStream {
public:
    /// The inner stream must answer a read with the number of bytes that it delivered.
    MBufferStream(MSafeRefCountPtr<MStream> inner, unsigned bufferSize);
    /// Writes what is still buffered; a failure can only be logged.
    ~MBufferStream() override;

    /// Answers 0. Throws MIOException when the bytes run out or cannot be written.
    int Serialize(unsigned char* data, unsigned length) override;
    size_t GetBytesLeft() override;

private:
    void Read(unsigned char* data, unsigned length);
    void Write(const unsigned char* data, unsigned length);
    void Refill();
    bool Flush();

    MSafeRefCountPtr<MStream> mInner;
    unsigned mBufferSize;
    std::vector<unsigned char> mBuffer;  ///< The block being handed out, or the bytes not yet written.
    size_t mReadPosition = 0;
};

/// The default input stream. It cannot seek, and reading past the end throws MIOException.
class MBufferFileInputStream final : public IMFileInputStream {
public:
    /// Holds no file, as a prototype does.
    MBufferFileInputStream();
    MBufferFileInputStream(const MString& path, unsigned bufferSize);

    int Serialize(unsigned char* data, unsigned length) override { return mBuffered.Serialize(data, length); }
    size_t GetBytesLeft() override { return mBuffered.GetBytesLeft(); }

    MFileInputStreamPtr CreateInstance(const MString& path) const override;
    unsigned GetFileSize() const override { return mRaw->GetFileSize(); }
    bool IsValid() const override { return mRaw->IsValid(); }

private:
    MFileInputStreamPtr mRaw;
    MBufferStream mBuffered;
};

/// The default output stream. It cannot seek, and a block that cannot be written throws MIOException.
class MBufferFileOutputStream final : public IMFileOutputStream {
public:
    /// Holds no file, as a prototype does.
    MBufferFileOutputStream();
    MBufferFileOutputStream(const MString& path, unsigned bufferSize);

    int Serialize(unsigned char* data, unsigned length) override { return mBuffered.Serialize(data, length); }

    MFileOutputStreamPtr CreateInstance(const MString& path) const override;
    bool IsValid() const override { return mRaw->IsValid(); }

private:
    MFileOutputStreamPtr mRaw;
    MBufferStream mBuffered;
};

}  // namespace Fennibar

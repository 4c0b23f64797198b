#pragma once

#include <cstdio>

#include "pfs/XBuffer.h"
#include "pfs/streams/IMFileStream.h"

namespace Fennibar {

/// Reads from the image of a whole file, taken on construction.
class MFileInputStream : public IMFileInputStream {
public:
    /// Holds no file, as a prototype does.
    MFileInputStream() = default;
    explicit MFileInputStream(const MString& path);

    /// Copies as many of the bytes as are left and answers their number.
    int Serialize(unsigned char* data, unsigned length) override;
    /// From the end, a positive offset counts backwards. False for a target outside the file.
    bool Seek(_ESeekOrig origin, int offset) override;
    int Tell() override;
    size_t GetBytesLeft() override { return mFile.size() - mPosition; }

    MFileInputStreamPtr CreateInstance(const MString& path) const override;
    unsigned GetFileSize() const override { return mFile.size(); }
    bool IsValid() const override { return !mFile.empty(); }

private:
    Zandrel::XBuffer mFile;
    unsigned mPosition = 0;
};

/// What a failed creation gives: always empty.
class MInvalidFileInputStream final : public MFileInputStream {
public:
    MFileInputStreamPtr CreateInstance(const MString& path) const override;
};

/// An open native file. Bytes that turn out to be lost when it is closed are reported in the engine's log.
class MNativeFile {
public:
    MNativeFile() = default;
    MNativeFile(const MString& path, const char* mode);
    MNativeFile(const MNativeFile&) = delete;
    MNativeFile& operator=(const MNativeFile&) = delete;
    ~MNativeFile();

    /// Null when the file could not be opened.
    std::FILE* Get() const { return mHandle; }
    const MString& GetPath() const { return mPath; }

private:
    MString mPath;
    std::FILE* mHandle = nullptr;
};

/// Writes a native file, which it creates or empties on construction.
class MFileOutputStream final : public IMFileOutputStream {
public:
    /// Holds no file, as a prototype does.
    MFileOutputStream() = default;
    MFileOutputStream(const MString& path, bool shortWriteThrows);

    /// Answers the number of bytes written, or throws MIOException for a short write if it was made to.
    int Serialize(unsigned char* data, unsigned length) override;
    /// The offset is added to the origin, also to the end.
    bool Seek(_ESeekOrig origin, int offset) override;
    int Tell() override;

    MFileOutputStreamPtr CreateInstance(const MString& path) const override;
    bool IsValid() const override { return mFile.Get() != nullptr; }

private:
    MNativeFile mFile;
    bool mShortWriteThrows = true;
};

/// What a failed creation gives: it takes nothing.
class MInvalidFileOutputStream final : public IMFileOutputStream {
public:
    int Serialize(unsigned char*, unsigned) override { return 0; }
    MFileOutputStreamPtr CreateInstance(const MString& path) const override;
    bool IsValid() const override { return false; }
};

/// Reads or writes a native file, all of each request or nothing.
class MFileIOStream final : public MStream {
public:
    MFileIOStream(const MString& path, bool reading);

    /// Answers 1, or 0 when the file is not open. Throws MIOException on a short transfer.
    int Serialize(unsigned char* data, unsigned length) override;
    size_t GetBytesLeft() override;

private:
    MNativeFile mFile;
};

}  // namespace Fennibar

/*
 * Puts a buffer in front of another stream, so that many small reads or writes become few large
 * ones. The inner stream fixes the direction for good, and the one mBuffer serves either as data
 * read ahead or as data waiting to be written. Reading refills it when it is used up; writing
 * flushes it when it is full and more arrives, and once more on destruction. The file streams
 * below pair a raw file stream with such a buffer.
 */
#include "pfs/streams/MBufferStream.h"

#include <algorithm>

#include "base/log/MLogManager.h"
#include "base/stream/MIOException.h"

namespace Fennibar {
namespace {

constexpr const char* kNotAllWritten = "Not all data written to stream.";

}  // namespace

// The base class is initialised before the members, so `inner` is still set when its direction is
// asked.
MBufferStream::MBufferStream(MSafeRefCountPtr<MStream> inner, unsigned bufferSize)
    : MStream(inner->IsReading()), mInner(std::move(inner)), mBufferSize(bufferSize) {
    MAssert(bufferSize > 0);
}

MBufferStream::~MBufferStream() {
    // Logged, not thrown: an exception leaving a destructor would end the program.
    if (!IsReading() && !Flush()) MLogManager::Log(kEngineLog, ELogLevel::Error, "%s", kNotAllWritten);
}

int MBufferStream::Serialize(unsigned char* data, unsigned length) {
    if (IsReading()) {
        Read(data, length);
    } else {
        Write(data, length);
    }
    return 0;
}

size_t MBufferStream::GetBytesLeft() {
    // What the inner stream has left does not include the bytes already read ahead, so those are
    // added.
    return IsReading() ? mBuffer.size() - mReadPosition + mInner->GetBytesLeft() : 0;
}

void MBufferStream::Read(unsigned char* data, unsigned length) {
    for (size_t done = 0; done < length;) {
        if (mReadPosition == mBuffer.size()) Refill();
        // Still empty after a refill means the end. The exception carries how many bytes of this
        // request were already copied.
        if (mBuffer.empty()) throw MIOException("Stream reaches end.", static_cast<int>(done));
        const size_t count = std::min(length - done, mBuffer.size() - mReadPosition);
        std::copy_n(mBuffer.data() + mReadPosition, count, data + done);
        mReadPosition += count;
        done += count;
    }
}

void MBufferStream::Write(const unsigned char* data, unsigned length) {
    mBuffer.reserve(mBufferSize);
    for (size_t done = 0; done < length;) {
        // A full buffer waits until more data comes. With a size of 4, writing 10 bytes flushes
        // twice and leaves 2 behind for a later flush.
        if (mBuffer.size() == mBufferSize && !Flush()) throw MIOException(kNotAllWritten, static_cast<int>(done));
        const size_t count = std::min(length - done, mBufferSize - mBuffer.size());
        mBuffer.insert(mBuffer.end(), data + done, data + done + count);
        done += count;
    }
}

void MBufferStream::Refill() {
    mBuffer.resize(mBufferSize);
    int delivered = 0;
    try {
        delivered = mInner->Serialize(mBuffer.data(), mBufferSize);
    } catch (const MIOException& failure) {
        // A short last block arrives as an exception with its length. With 10 bytes left and a
        // buffer of 4, the refills bring 4, 4, 2 and then 0, which Read takes as the end.
        delivered = failure.GetTransferred();
    }
    mBuffer.resize(static_cast<size_t>(delivered));
    mReadPosition = 0;
}

bool MBufferStream::Flush() {
    bool written = true;
    try {
        if (!mBuffer.empty()) mInner->Serialize(mBuffer.data(), static_cast<unsigned>(mBuffer.size()));
    } catch (const MIOException&) {
        written = false;
    }
    // Also after a failure: part of the block may have gone out, and must not go out twice.
    mBuffer.clear();
    return written;
}

// Opens no file; it serves as a prototype for CreateInstance.
MBufferFileInputStream::MBufferFileInputStream()
    : mRaw(new MFileInputStream), mBuffered(mRaw, kDefaultStreamBufferSize) {}

MBufferFileInputStream::MBufferFileInputStream(const MString& path, unsigned bufferSize)
    : mRaw(new MFileInputStream(path)), mBuffered(mRaw, bufferSize) {}

MFileInputStreamPtr MBufferFileInputStream::CreateInstance(const MString& path) const {
    // The new stream gets the default buffer size, whatever size this one has.
    return MakeSafeRefCounted<MBufferFileInputStream>(path, kDefaultStreamBufferSize);
}

MBufferFileOutputStream::MBufferFileOutputStream()
    : mRaw(new MFileOutputStream), mBuffered(mRaw, kDefaultStreamBufferSize) {}

// The buffer shares ownership of the raw stream, which therefore still exists when the buffer's
// destructor flushes into it.
MBufferFileOutputStream::MBufferFileOutputStream(const MString& path, unsigned bufferSize)
    : mRaw(new MFileOutputStream(path, true)), mBuffered(mRaw, bufferSize) {}

MFileOutputStreamPtr MBufferFileOutputStream::CreateInstance(const MString& path) const {
    return MakeSafeRefCounted<MBufferFileOutputStream>(path, kDefaultStreamBufferSize);
}

}  // namespace Fennibar

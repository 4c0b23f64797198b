#include "pfs/streams/MZipStream.h"

#include <algorithm>
#include <array>

namespace Fennibar {
namespace {

using Frame = std::array<unsigned char, 4>;
constexpr Frame kFrame{'Z', 'I', 'P', 0};
constexpr size_t kComparedFrameBytes = 3;

}  // namespace

int MZipStream::Serialize(unsigned char*, unsigned) {
    MAssertFail();
}

MZipFileInputStream::MZipFileInputStream() : mRaw(new MFileInputStream) {}

MZipFileInputStream::MZipFileInputStream(const MString& path) : mRaw(new MFileInputStream(path)) {
    Frame start{};
    mRaw->Serialize(start.data(), start.size());
    if (std::equal(start.begin(), start.begin() + kComparedFrameBytes, kFrame.begin())) {
        mSource = MakeSafeRefCounted<MZipStream>(mRaw);
    } else {
        mRaw->Seek(_ESeekOrig::Start, 0);
    }
}

MFileInputStreamPtr MZipFileInputStream::CreateInstance(const MString& path) const {
    return MakeSafeRefCounted<MZipFileInputStream>(path);
}

MZipFileOutputStream::MZipFileOutputStream() : mRaw(new MFileOutputStream) {}

MZipFileOutputStream::MZipFileOutputStream(const MString& path) : mRaw(new MFileOutputStream(path, true)) {
    Frame frame = kFrame;
    mRaw->Serialize(frame.data(), frame.size());
}

MFileOutputStreamPtr MZipFileOutputStream::CreateInstance(const MString& path) const {
    return MakeSafeRefCounted<MZipFileOutputStream>(path);
}

}  // namespace Fennibar

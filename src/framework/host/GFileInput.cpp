/*
 * Lets a host's file reader serve as an engine file stream. Register wraps the prototype in a
 * stream, the stream manager opens files through CreateInstance, and each opened stream releases
 * its own reader when it ends.
 */
#include "framework/host/GFileInput.h"

#include <utility>

#include "base/stream/MIOException.h"
#include "pfs/streams/MFileStreamManager.h"

namespace Fennibar {

_GFileInputStream::~_GFileInputStream() {
    if (mInput) mInput->Release();
}

int _GFileInputStream::Serialize(unsigned char* data, unsigned length) {
    // All or nothing: a read the host refuses counts as 0 bytes, even if part of the buffer was
    // filled.
    if (!mInput || !mInput->Read(data, length)) return 0;
    return static_cast<int>(length);
}

MFileInputStreamPtr _GFileInputStream::CreateInstance(const MString& path) const {
    return MakeSafeRefCounted<_GFileInputStream>(mInput ? mInput->CreateInstance(path) : nullptr);
}

unsigned _GFileInputStream::GetFileSize() const {
    return mInput ? mInput->GetFileSize() : 0;
}

bool _GFileInputStream::IsValid() const {
    return mInput && mInput->IsValid();
}

// Leaves mInput null, so the destructor skips Release and a stream still held elsewhere turns
// invalid with size 0.
GFileInput* _GFileInputStream::TakeInput() {
    return std::exchange(mInput, nullptr);
}

bool GFileInput::Register(int type, GFileInput* prototype) {
    auto stream = MakeSafeRefCounted<_GFileInputStream>(prototype);
    const bool registered = MFileStreamManager::GetInstance()->RegisterFileInputStream(type, stream);
    // A refused prototype stays with the caller.
    if (!registered) stream->TakeInput();
    return registered;
}

GFileInput* GFileInput::Unregister(int type) {
    const MFileInputStreamPtr stream = MFileStreamManager::GetInstance()->UnregisterFileInputStream(type);
    // The cast gives null for a type without a stream or with one that is not a host's.
    auto* const host = dynamic_cast<_GFileInputStream*>(stream.Get());
    return host ? host->TakeInput() : nullptr;
}

bool GFileInput::SetDefaultType(int type) {
    return MFileStreamManager::GetInstance()->SetDefaultFileInputStreamType(type);
}

bool IsFileExist(const MString& path) {
    try {
        const MFileInputStreamPtr stream = MFileStreamManager::GetInstance()->CreateDefaultFileInputStream(path);
        return stream && stream->IsValid();
    } catch (const MIOException&) {
        return false;
    }
}

}  // namespace Fennibar

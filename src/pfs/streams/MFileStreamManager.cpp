#include "pfs/streams/MFileStreamManager.h"

#include "pfs/streams/MBufferStream.h"
#include "pfs/streams/MZipStream.h"

namespace Fennibar {

template <class StreamPtr>
bool MFileStreamManager::Registry<StreamPtr>::Register(int type, const StreamPtr& prototype) {
    return prototype && mPrototypes.try_emplace(type, prototype).second;
}

template <class StreamPtr>
StreamPtr MFileStreamManager::Registry<StreamPtr>::Unregister(int type) {
    const auto entry = mPrototypes.extract(type);
    return entry ? entry.mapped() : StreamPtr();
}

template <class StreamPtr>
bool MFileStreamManager::Registry<StreamPtr>::SetDefault(int type) {
    if (!mPrototypes.contains(type)) return false;
    mDefaultType = type;
    return true;
}

template <class StreamPtr>
template <class InvalidStream>
StreamPtr MFileStreamManager::Registry<StreamPtr>::Create(int type, const MString& path) const {
    const auto entry = mPrototypes.find(type);
    if (entry == mPrototypes.end()) return {};
    try {
        return entry->second->CreateInstance(path);
    } catch (...) {
        return MakeSafeRefCounted<InvalidStream>();
    }
}

MFileStreamManager::MFileStreamManager() {
    mInputs.Register(FST_Input, MakeSafeRefCounted<MFileInputStream>());
    mInputs.Register(FST_BufferedInput, MakeSafeRefCounted<MBufferFileInputStream>());
    mInputs.Register(FST_ZipInput, MakeSafeRefCounted<MZipFileInputStream>());
    mInputs.SetDefault(FST_BufferedInput);
    mOutputs.Register(FST_Output, MakeSafeRefCounted<MFileOutputStream>());
    mOutputs.Register(FST_BufferedOutput, MakeSafeRefCounted<MBufferFileOutputStream>());
    mOutputs.Register(FST_ZipOutput, MakeSafeRefCounted<MZipFileOutputStream>());
    mOutputs.SetDefault(FST_BufferedOutput);
}

MFileStreamManager* MFileStreamManager::GetInstance() {
    // Never destroyed: a loading thread may still be at work while the process exits.
    static auto* const instance = new MFileStreamManager;
    return instance;
}

bool MFileStreamManager::RegisterFileInputStream(int type, const MFileInputStreamPtr& prototype) {
    const std::lock_guard lock(mMutex);
    return mInputs.Register(type, prototype);
}

MFileInputStreamPtr MFileStreamManager::UnregisterFileInputStream(int type) {
    const std::lock_guard lock(mMutex);
    return mInputs.Unregister(type);
}

bool MFileStreamManager::SetDefaultFileInputStreamType(int type) {
    const std::lock_guard lock(mMutex);
    return mInputs.SetDefault(type);
}

MFileInputStreamPtr MFileStreamManager::CreateFileInputStream(int type, const MString& path) {
    const std::lock_guard lock(mMutex);
    return mInputs.Create<MInvalidFileInputStream>(type, path);
}

MFileInputStreamPtr MFileStreamManager::CreateDefaultFileInputStream(const MString& path) {
    const std::lock_guard lock(mMutex);
    return mInputs.Create<MInvalidFileInputStream>(mInputs.mDefaultType, path);
}

bool MFileStreamManager::RegisterFileOutputStream(int type, const MFileOutputStreamPtr& prototype) {
    const std::lock_guard lock(mMutex);
    return mOutputs.Register(type, prototype);
}

MFileOutputStreamPtr MFileStreamManager::UnregisterFileOutputStream(int type) {
    const std::lock_guard lock(mMutex);
    return mOutputs.Unregister(type);
}

bool MFileStreamManager::SetDefaultFileOutputStreamType(int type) {
    const std::lock_guard lock(mMutex);
    return mOutputs.SetDefault(type);
}

MFileOutputStreamPtr MFileStreamManager::CreateFileOutputStream(int type, const MString& path) {
    const std::lock_guard lock(mMutex);
    return mOutputs.Create<MInvalidFileOutputStream>(type, path);
}

MFileOutputStreamPtr MFileStreamManager::CreateDefaultFileOutputStream(const MString& path) {
    const std::lock_guard lock(mMutex);
    return mOutputs.Create<MInvalidFileOutputStream>(mOutputs.mDefaultType, path);
}

}  // namespace Fennibar

/*
 * Opens a resource file by name and reads it whole into a reference-counted buffer, with shared
 * helpers for reporting a missing file and logging a failed assertion.
 */
#include "render/ResourceFiles.h"

#include "base/log/MLogManager.h"
#include "base/thread/RenderThread.h"
#include "pfs/streams/MFileStreamManager.h"
#include "render/AppSettings.h"

namespace Fennibar {

MFileInputStreamPtr OpenResourceFile(const MString& name) {
    // The switch belongs to the render thread, so no other thread may even read it.
    MAssert(!(IsRenderThread() && gSAppSettings.mStrictAsyncLoading),
            "严格异步模式下，不可能出现同步加载，检查IAsyncLoader对资源的分析是否彻底。"
            "或者某些对象的Serialize方法直接从磁盘读取数据了。");
    auto stream = MFileStreamManager::GetInstance()->CreateDefaultFileInputStream(name);
    if (!stream) RaiseMissingResourceFile(name);
    return stream;
}

MSafeRefCountPtr<IMResBuffer> ReadResourceFile(IMFileInputStream& stream) {
    // The buffer is sized for the whole file, so the stream must still stand at its start: with 10
    // bytes of a 100-byte file already read, only 90 would be left to fill 100.
    const auto bytes = MakeSafeRefCounted<MBlockResBuffer>(stream.GetFileSize());
    stream << *bytes;
    return bytes;
}

void RaiseMissingResourceFile(const MString& name) {
    MAssertFail("文件(%s)不存在", name.c_str());
}

void LogResourceAssertion(const MAssertException& failure) {
    MLogManager::Log(kEngineLog, ELogLevel::Error, "MAssert! Msg:%s, Line:%d", failure.GetMessage(), failure.GetLine());
}

}  // namespace Fennibar

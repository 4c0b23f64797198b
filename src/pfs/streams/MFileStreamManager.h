#pragma once

#include <mutex>
#include <unordered_map>

#include "pfs/streams/IMFileStream.h"

namespace Fennibar {

/// The stream types that are registered from the start.
enum EFileStreamType : int {
    FST_Input = 4096,
    FST_Output = 4097,
    FST_BufferedInput = 4098,   ///< The default.
    FST_BufferedOutput = 4099,  ///< The default.
    FST_ZipInput = 4100,
    FST_ZipOutput = 4101,
};

/// Creates file streams by type number from registered prototypes. Any thread may call; creations run one by one.
class MFileStreamManager {
public:
    static MFileStreamManager* GetInstance();

    /// False for an empty prototype or a type that is taken.
    bool RegisterFileInputStream(int type, const MFileInputStreamPtr& prototype);
    bool RegisterFileOutputStream(int type, const MFileOutputStreamPtr& prototype);

    /// Answers the prototype; empty when the type was not registered.
    MFileInputStreamPtr UnregisterFileInputStream(int type);
    MFileOutputStreamPtr UnregisterFileOutputStream(int type);

    /// False, and nothing changes, for a type that is not registered.
    bool SetDefaultFileInputStreamType(int type);
    bool SetDefaultFileOutputStreamType(int type);

    /// Empty for a type that is not registered. Never throws: a failed creation gives a stream that is not valid.
    MFileInputStreamPtr CreateFileInputStream(int type, const MString& path);
    MFileInputStreamPtr CreateDefaultFileInputStream(const MString& path);
    MFileOutputStreamPtr CreateFileOutputStream(int type, const MString& path);
    MFileOutputStreamPtr CreateDefaultFileOutputStream(const MString& path);

private:
    /// The prototypes of one direction.
    template <class StreamPtr>
    struct Registry {
        bool Register(int type, const StreamPtr& prototype);
        StreamPtr Unregister(int type);
        bool SetDefault(int type);
        template <class InvalidStream>
        StreamPtr Create(int type, const MString& path) const;

        std::unordered_map<int, StreamPtr> mPrototypes;
        int mDefaultType = 0;
    };

    MFileStreamManager();

    Registry<MFileInputStreamPtr> mInputs;
    Registry<MFileOutputStreamPtr> mOutputs;
    std::mutex mMutex;
};

}  // namespace Fennibar

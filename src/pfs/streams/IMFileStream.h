#pragma once

#include "base/stream/MStream.h"

namespace Fennibar {

class IMFileInputStream;
class IMFileOutputStream;
using MFileInputStreamPtr = MSafeRefCountPtr<IMFileInputStream>;
using MFileOutputStreamPtr = MSafeRefCountPtr<IMFileOutputStream>;

/// Reads a file of the packed file system. Each kind also serves as the prototype of further streams like it.
class IMFileInputStream : public MStream {
public:
    IMFileInputStream() : MStream(true) {}

    virtual MFileInputStreamPtr CreateInstance(const MString& path) const = 0;
    virtual unsigned GetFileSize() const = 0;
    /// False for a file that is missing, unreadable or empty.
    virtual bool IsValid() const = 0;
};

/// Writes a native file, which is closed when the stream dies. Each kind also serves as a prototype.
class IMFileOutputStream : public MStream {
public:
    IMFileOutputStream() : MStream(false) {}

    virtual MFileOutputStreamPtr CreateInstance(const MString& path) const = 0;
    /// False when the file could not be created; writing then does nothing.
    virtual bool IsValid() const = 0;
};

}  // namespace Fennibar

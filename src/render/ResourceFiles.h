#pragma once

#include "base/memory/MResBuffer.h"
#include "pfs/streams/IMFileStream.h"

// The steps that the loaders of all resource managers share.

namespace Fennibar {

/// The default input stream of a file in the packs, which is not valid when the file is missing. Asserts on the
/// render thread while SAppSettings::mStrictAsyncLoading is on.
MFileInputStreamPtr OpenResourceFile(const MString& name);

/// The whole file of a valid stream that nothing has been read from.
MSafeRefCountPtr<IMResBuffer> ReadResourceFile(IMFileInputStream& stream);

[[noreturn]] void RaiseMissingResourceFile(const MString& name);
void LogResourceAssertion(const MAssertException& failure);

}  // namespace Fennibar

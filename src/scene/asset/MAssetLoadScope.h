#pragma once

#include "base/text/MString.h"

namespace Fennibar {

/// Marks, for as long as it lives, that this thread is loading an asset: the file of that name, or a record nested
/// inside the one being read. An asset that names itself or an ancestor (a group member, a sub-effect) would load for
/// ever; the scope refuses it at once instead, and bounds how deep loads may nest.
///
/// Whatever loads an asset by name, or makes a node from a named asset, holds a named scope while it does; the
/// asset-file reader holds an unnamed one for each record.
class MAssetLoadScope {
public:
    /// How deep loads may nest on one thread, named and unnamed together.
    static constexpr int kMaxDepth = 32;

    /// Enters a record nested in the one being read. Raises the engine assertion past kMaxDepth.
    MAssetLoadScope();
    /// Enters the load of the named file. Raises the engine assertion when the name is already being loaded on this
    /// thread, and past kMaxDepth.
    explicit MAssetLoadScope(const MString& name);
    MAssetLoadScope(const MAssetLoadScope&) = delete;
    MAssetLoadScope& operator=(const MAssetLoadScope&) = delete;
    ~MAssetLoadScope();

    /// How deep this thread is nested now.
    static int GetDepth();
};

}  // namespace Fennibar

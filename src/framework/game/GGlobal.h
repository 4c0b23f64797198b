#pragma once

#include "base/containers/CVector.h"
#include "base/text/MString.h"

namespace Fennibar {

class GGame;

/// The framework's entry points: the one game. Main thread only.
class GGlobal {
public:
    GGlobal() = delete;

    static GGame* mGame;

    /// RegisterKinds, then makes the game; false when it cannot be made.
    static bool Create();
    /// Enters into the factories and hooks of the lower modules what the modules above them define, before any file
    /// is read: the kinds of animation data and assets, what background loads read for them, and how collision roles
    /// learn the frame time and place their nodes. Entering them again changes nothing.
    static void RegisterKinds();
    /// Deletes the game and forgets it.
    static void Destroy();
    /// Nothing to set up: true.
    static bool Initialize(int fileSystem, const MString& first, const MString& second, const CVector<MString>& list);
    static void Finalize() {}
};

}  // namespace Fennibar

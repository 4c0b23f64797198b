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

    /// Enters the 3D kinds into their factories and makes the game; false when it cannot be made.
    static bool Create();
    /// Deletes the game and forgets it.
    static void Destroy();
    /// Nothing to set up: true.
    static bool Initialize(int fileSystem, const MString& first, const MString& second, const CVector<MString>& list);
    static void Finalize() {}
};

}  // namespace Fennibar

#pragma once

#include "base/containers/CVector.h"
#include "base/text/MString.h"

namespace Fennibar {

class GCamera;
class GGame;
class GGameFramework;
class IGameFramework;

/// The framework's entry points: the one game, its camera and the facade over them. Main thread only.
class GGlobal {
public:
    GGlobal() = delete;

    static GGame* mGame;
    static GCamera* mCamera;
    static GGameFramework* mInterface;

    /// RegisterKinds, then makes the game and the camera; false when they cannot be made.
    static bool Create();
    /// Enters into the factories and hooks of the lower modules what the modules above them define, before any file
    /// is read: the kinds of animation data and assets, and what background loads read for them. Entering them again
    /// changes nothing.
    static void RegisterKinds();
    /// Deletes the camera, the game and the facade and forgets them.
    static void Destroy();
    /// Nothing to set up: true.
    static bool Initialize(int fileSystem, const MString& first, const MString& second, const CVector<MString>& list);
    static void Finalize() {}
    /// The facade, made on first request.
    static IGameFramework* GetInterface();
};

}  // namespace Fennibar

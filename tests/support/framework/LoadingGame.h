#pragma once

#include "framework/game/GGame.h"
#include "support/engine/LightEngine.h"
#include "support/render/HeadlessGL.h"

/// A game whose background loads read on a running file thread: a headless device, a LightEngine whose executor the
/// game reads on, and the game, with the framework's kinds entered. Declare it after the files it reads.
class LoadingGame {
public:
    explicit LoadingGame(int width = 64, int height = 48);
    /// Finishes the loads and lets the materials go.
    ~LoadingGame();
    LoadingGame(const LoadingGame&) = delete;
    LoadingGame& operator=(const LoadingGame&) = delete;

    /// Frames of a tenth of a second, until neither the file thread nor the main thread has anything left; a test
    /// failure after a thousand.
    void Settle();
    /// Lets the file thread finish and drops what still waits for the main thread; for a test that empties caches of
    /// its own before the game ends.
    void FinishLoads();

    RenderDevice device;
    LightEngine engine;
    Fennibar::GGame game;
};

#pragma once

#include <functional>

#include "support/engine/QuietApp.h"
#include "support/runtime/EngineHost.h"

/// The real engine around the generated maps "glade" and "meadow", drawn on a screen of a quarter of the logic size
/// of 1280 x 720, started with or without its 3D bridge. Without it, the engine skips every call into the 3D engine,
/// as the 2D engine did before it had one.
class GladeEngine {
public:
    explicit GladeEngine(bool bridge);

    /// The glade with two standing heroes, an effect and a white box drawn over it by the interface.
    void EnterGlade();
    /// A hero that walks between two points of the map, to and fro.
    void AddWalker();
    /// Keeps a walker going: a new way once it stands.
    void KeepWalking();

    Frame NextFrame();
    /// After a few frames of life, the world stands still: its picture.
    Frame StillPicture();

    struct App : QuietApp<> {
        void OnRenderUI(int) override { drawUi(); }
        std::function<void()> drawUi = [] {};
    } app;
    EngineHost host{1280 / 4, 720 / 4};
    Zandrel::Engine& engine = host.engine;

private:
    Zandrel::ISprite* mWalker = nullptr;
    bool mOutward = true;
};

/// The largest difference of one colour channel between two frames of one size.
int LargestDifference(const Frame& a, const Frame& b);

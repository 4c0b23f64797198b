#pragma once

#include <functional>

#include "support/engine/QuietApp.h"
#include "support/runtime/EngineHost.h"

/// Starts the engine on the host. Without `bridge` the 3D game cannot be made, and the engine runs without its 3D
/// bridge: it skips every call into the 3D engine, as the 2D engine did before it had one.
void RunEngine(EngineHost& host, Zandrel::IApp* app, bool bridge);
/// After a few frames of life, the world stands still: its picture.
Frame StillPicture(EngineHost& host);
/// Starts the engine over the packed sample game's files, and enters its village at the hero's starting point.
void EnterSampleVillage(EngineHost& host, Zandrel::IApp* app, bool bridge);

/// The real engine around the generated maps "glade" and "meadow", drawn on a screen of a quarter of the logic size
/// of 1280 x 720, started with or without its 3D bridge.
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
    Frame StillPicture() { return ::StillPicture(host); }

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

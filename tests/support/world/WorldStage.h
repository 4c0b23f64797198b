#pragma once

#include <functional>

#include "support/engine/QuietApp.h"
#include "support/world/EffectStage.h"
#include "support/world/SceneFiles.h"
#include "world/World.h"
#include "world/path/AFinder.h"
#include "world/sprites/ISprite.h"
#include "world/sprites/SpriteManager.h"

/// A world with all that it needs, on a headless screen, and the application that hears from it.
class WorldStage : public EffectStage, public QuietApp<> {
public:
    /// `moreFiles` is Python that runs after kGladeFiles.
    explicit WorldStage(const std::string& moreFiles = "", int width = 320, int height = 240);

    /// With the maze of "glade".
    bool Load(const std::string& map, Zandrel::CPOINT centre = {}, bool async = false);
    Zandrel::ISprite* AddHero(Zandrel::CPOINT location, Zandrel::QVSPRITE_LAYER layer = Zandrel::QVSL_MIDDLE1);

    /// The engine's steps of one frame.
    void Update(int milliseconds = 16);
    void Render();
    /// Both, and what they drew.
    Frame Shot(int milliseconds = 16);

    /// How many pictures the renderer holds whose paths begin with "/map/".
    int CountMapPictures();

    Zandrel::SpriteManager sprites{&engine};
    Zandrel::PathFinder finder;
    std::unique_ptr<Zandrel::World> world;

    std::vector<int> progress;
    int failures = 0;
    /// As a script's handlers would be.
    std::function<bool(int percent)> onProgress;
    std::function<void()> onSpriteMove;

private:
    bool LoadingMapNotify(int percent) override;
    void LoadingMapFaildNotify() override { ++failures; }
    void OnUpdateSpriteMove(Zandrel::ISprite*, int, float, float) override;
};

#pragma once

#include <functional>

#include "support/engine/QuietApp.h"
#include "support/world/EffectStage.h"
#include "support/world/SceneFiles.h"
#include "support/world/TestMaze.h"
#include "world/path/AFinder.h"
#include "world/sprites/ComponentSprite.h"
#include "world/sprites/ISpriteWorld.h"
#include "world/sprites/SpriteManager.h"

/// Gives a light engine what sprites need to walk: their manager, the path finder, a world that is only a maze, and
/// an application that writes down what they report.
class SpriteGround : public Zandrel::ISpriteWorld, public QuietApp<> {
public:
    explicit SpriteGround(LightEngine& engine);

    void SetMaze(TestMaze newMaze);
    /// One frame of that length, in the world's order.
    void Step(Zandrel::Sprite& sprite, unsigned milliseconds);
    /// What was reported since the last call, separated by spaces: "moving", "stopped", "waypoint", "played",
    /// "looped", "teleported", "to(x,y)" and "arrived". The report that ends every step is only counted.
    std::string TakeReports() { return std::exchange(mReports, {}); }

    Zandrel::SpriteManager sprites;
    Zandrel::PathFinder finder;
    TestMaze maze{0, 0};
    bool mapLoaded = true;
    std::vector<Zandrel::IEffect*> topEffects;
    int steps = 0;
    /// Called after each report, as a script's handler would be.
    std::function<void(const std::string& report)> onReport;

private:
    bool IsMapLoaded() const override { return mapLoaded; }
    int GetMazeMask(int x, int y) const override;
    void PushSpriteTopEffect(Zandrel::IEffect* effect) override { topEffects.push_back(effect); }
    void OnUpdateSpriteAction(Zandrel::ISprite* sprite, Zandrel::QVUSA_TYPE type) override;
    void OnUpdateSpriteMove(Zandrel::ISprite* sprite, int type, float x, float y) override;
    void Note(const std::string& report);

    LightEngine& mEngine;
    std::string mReports;
};

/// A screen of 200 by 200 pixels on which a hero in his plain body stands at (100, 100).
class SpriteStage : public EffectStage {
public:
    SpriteStage();

    void Step(unsigned milliseconds) { ground.Step(*hero, milliseconds); }
    /// The hero with the effects behind and before him.
    Frame DrawHero(Zandrel::Canvas* canvas = nullptr);

    SpriteGround ground{engine};
    std::unique_ptr<Zandrel::ComponentSprite> hero;
};

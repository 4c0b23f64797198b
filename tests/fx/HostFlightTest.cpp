// The host-driven flight controller and the pool of flight controllers.

#include <gtest/gtest.h>

#include "fx/attack/MAttackEffectControllerFactory.h"
#include "fx/attack/MFPSAttackEffectController.h"
#include "support/fx/AttackWorld.h"

using namespace Fennibar;

namespace {

// The flight may live 2 s and the hit effect 0.5 s, and the tests count their update steps against
// these two limits. Without withHit the record names no hit effect. The acceleration of 0 keeps
// the distance flown at velocity times time.
MAttackEffectFlightHitData Flight(float velocity, bool withHit) {
    MAttackEffectFlightHitData record;
    record.SetFlightEffectFile("/effect/fly.amd");
    if (withHit) record.SetHitEffectFile("/effect/hit.amd");
    record.SetHitEffectMaxLifeTime(0.5f);
    record.SetFlightEffectMaxLifeTime(2.0f);
    auto strategy = MakeSafeRefCounted<MStraightFlightStrategyData>();
    strategy->SetInitVelocity(velocity);
    strategy->SetAcceleration(0);
    record.SetFlightStrategy(strategy);
    return record;
}

// Moves at 3 units per second up y by summing the steps it is given, away from the straight line
// the strategy would take, so a position on y can only have come from the handler.
struct Path : MFPSAttackEffectHandler {
    MVector3 GetFlyPosition(float dt) override {
        travelled += dt;
        return {0, travelled * 3, 0};
    }
    float travelled = 0;
};

}  // namespace

TEST(HostFlight, WithoutAHandlerTheStrategysClosedFormPlacesTheFlight) {
    const AttackWorld world;
    // At velocity 2 from (1, 0, 0) towards +z, 0.5 s gives z = 1 and 1.0 s gives z = 2.
    MFPSAttackEffectController flight(Flight(2.0f, false));
    flight.SetEmitPosition({1, 0, 0});
    flight.SetTargetPosition({1, 0, 10});
    flight.Start();
    flight.Update(0);
    EXPECT_EQ(flight.GetStage(), MFPSAttackEffectController::kDelay) << "a delay of 0 ends only with a positive step";
    flight.Update(0.5f);
    EXPECT_EQ(flight.GetStage(), MFPSAttackEffectController::kFlight);
    EXPECT_EQ(flight.GetFlightEffect()->GetLocalTrans(), MVector3(1, 0, 1));
    flight.Update(0.5f);
    EXPECT_EQ(flight.GetCurrentPosition(), MVector3(1, 0, 2));
    EXPECT_EQ(flight.GetLastPosition(), MVector3(1, 0, 1));
    // Never hit, it ends at its longest life and leaves the scene.
    for (int i = 0; i < 4; ++i) flight.Update(0.5f);
    // The flight has now had 1.0 s and then four steps of 0.5 s, 3.0 s in all, which is past its
    // limit of 2 s.
    EXPECT_FALSE(flight.IsAlive());
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());
}

TEST(HostFlight, AHandlerDrivesTheFlightAndTheHostDecidesTheHit) {
    const AttackWorld world;
    MFPSAttackEffectController flight(Flight(2.0f, true));
    Path path;
    flight.SetHandler(&path);
    EXPECT_EQ(flight.GetEmitPosition(), MVector3(0, 0, 0));
    flight.Start();
    flight.Update(0.25f);
    flight.Update(0.25f);
    // Two steps of 0.25 s make 0.5 s, times 3 is 1.5.
    EXPECT_EQ(flight.GetFlightEffect()->GetLocalTrans(), MVector3(0, 1.5f, 0));
    EXPECT_TRUE(flight.IsFly());
    // The hit point is given before the hit is declared and differs from the flight's place at y =
    // 1.5, so the hit effect is seen to take the host's point.
    flight.SetHitPoisition({0, 2, 0});
    flight.SetHit();
    EXPECT_FALSE(flight.IsFly());
    flight.Update(0.1f);
    EXPECT_TRUE(flight.GetHitEffect()->IsPlaying());
    EXPECT_EQ(flight.GetHitEffect()->GetLocalTrans(), MVector3(0, 2, 0));
    // The hit effect has run 0.1 s, and up to six more steps carry it past its 0.5 s; the loop
    // ends early once the controller dies.
    for (int i = 0; i < 6 && flight.IsAlive(); ++i) flight.Update(0.1f);
    EXPECT_FALSE(flight.IsAlive());
    EXPECT_TRUE(world.mScene->GetRootNodes().empty());

    MFPSAttackEffectController dead(Flight(1.0f, false));
    dead.Start();
    dead.SetDead();
    // A hit reported after death must not bring the controller back to life.
    dead.SetHit();
    EXPECT_EQ(dead.GetStage(), MFPSAttackEffectController::kDead);
}

TEST(ControllerPool, AReleasedControllerComesBackWithinItsTime) {
    const AttackWorld world;
    world.WriteAttackFiles(R"(emit("/skill/pool.ate", AttackEffect(FlightHit("/effect/fly.amd")).encode()))");
    MAttackEffectControllerFactory pool;
    EXPECT_FALSE(pool.CreateAttackEffectController("/skill/none.ate"));
    const MAttackEffectControllerPtr first = pool.CreateAttackEffectController("/skill/pool.ate");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetFlightHitDataFile(), "/skill/pool.ate");
    pool.ReleaseAttackEffectController(first);
    pool.Update(4.5f);
    EXPECT_EQ(pool.CreateAttackEffectController("/skill/pool.ate"), first);
    EXPECT_EQ(pool.GetPooledCount(), 0u);

    pool.ReleaseAttackEffectController(first);
    // Neither step alone is longer than the 4.5 s survived above; their sum of 5.5 s drops the
    // controller, so the idle time adds up over updates.
    pool.Update(3.0f);
    pool.Update(2.5f);
    EXPECT_EQ(pool.GetPooledCount(), 0u);
    const MAttackEffectControllerPtr fresh = pool.CreateAttackEffectController("/skill/pool.ate");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
}

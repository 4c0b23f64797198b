/*
 * Brings a game's background loads to their end by taking turns: the file worker finishes its
 * reads, then a game update runs what waits on the main thread.
 */
#include "support/framework/LoadingGame.h"

#include <gtest/gtest.h>

#include "framework/game/GGlobal.h"
#include "render/materials/Material.h"

namespace {

constexpr int kMostFrames = 1000;
constexpr float kFrameSeconds = 0.1f;

}  // namespace

LoadingGame::LoadingGame(int width, int height) : device(width, height) {
    Fennibar::GGlobal::RegisterKinds();
    game.SetFileIOManager(&engine.fileIO);
}

LoadingGame::~LoadingGame() {
    // Pending loads go first, so that none is left when the materials are released.
    FinishLoads();
    Fennibar::MaterialManager::GetInstance()->ReleaseAll();
}

void LoadingGame::FinishLoads() {
    engine.WaitForWorker();
    game.AbandonPendingTasks();
}

void LoadingGame::Settle() {
    for (int frame = 0; frame < kMostFrames; ++frame) {
        engine.WaitForWorker();
        if (game.GetTaskQueue().GetTaskNum() == 0) return;
        game.ZandrelUpdate(kFrameSeconds);
    }
    ADD_FAILURE() << "the loads do not settle";
}

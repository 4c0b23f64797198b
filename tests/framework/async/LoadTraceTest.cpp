#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/thread/MTimeSnapshot.h"
#include "framework/effect/GEffect.h"
#include "framework/sprite/GSprite.h"
#include "render/AppSettings.h"
#include "scene/async/MAsyncTasks.h"
#include "support/base/LogCapture.h"
#include "support/framework/LoadingGame.h"
#include "support/framework/SampleCharacter.h"
#include "support/fx/SpriteFiles.h"

namespace Fennibar {
namespace {

/// What the application's clock of the task step read in the current frame: once before the first step, then once
/// after each step.
std::vector<double> gTaskClockReadings;

double RecordingClock() {
    gTaskClockReadings.push_back(GetCurrTimeMS());
    return gTaskClockReadings.back();
}

/// One frame of the trace, in milliseconds.
struct FrameTrace {
    double frame = 0;
    std::vector<double> stepEnds;  // since the task step began
    double TaskStep() const { return stepEnds.empty() ? 0 : stepEnds.back(); }
    double LongestStep() const {
        double longest = 0, begun = 0;
        for (const double end : stepEnds) longest = std::max(longest, end - begun), begun = end;
        return longest;
    }
};

void SpriteLoaded(ISprite*, bool ok, void* context) {
    *static_cast<int*>(context) = ok ? 1 : -1;
}

void EffectLoaded(IEffect*, bool ok, void* context) {
    *static_cast<int*>(context) = ok ? 1 : -1;
}

/// Frames of a thirtieth of a second, each after a turn of the file thread, from a background request until it has
/// called back (`outcome` no longer 0) and the queue is empty, under the task budget.
std::vector<FrameTrace> TraceFrames(LoadingGame& stage, float budgetMs, const int& outcome) {
    stage.game.SetTaskBudget(budgetMs);
    stage.game.SetTaskClock(&RecordingClock);
    std::vector<FrameTrace> trace;
    for (int frame = 0; frame < 1000 && (outcome == 0 || stage.game.GetTaskQueue().GetTaskNum() > 0); ++frame) {
        stage.engine.WaitForWorker();
        gTaskClockReadings.clear();
        const double start = GetCurrTimeMS();
        stage.game.ZandrelUpdate(1.0f / 30);
        FrameTrace& row = trace.emplace_back();
        row.frame = GetCurrTimeMS() - start;
        for (size_t i = 1; i < gTaskClockReadings.size(); ++i)
            row.stepEnds.push_back(gTaskClockReadings[i] - gTaskClockReadings[0]);
    }
    stage.game.SetTaskClock(&GetCurrTimeMS);
    EXPECT_EQ(outcome, 1) << "the load called back that it succeeded";
    return trace;
}

void Print(const char* title, const std::vector<FrameTrace>& trace) {
    std::printf("%s\n  frame  frame ms  task step ms  steps  longest step ms\n", title);
    for (size_t i = 0; i < trace.size(); ++i) {
        const FrameTrace& row = trace[i];
        std::printf("  %5zu  %8.4f  %12.4f  %5zu  %15.4f\n", i + 1, row.frame, row.TaskStep(), row.stepEnds.size(),
                    row.LongestStep());
    }
}

class LoadTrace : public testing::Test {
protected:
    LoadTrace() {
        mWorld.WriteAll(SampleCharacterFiles());
        gSAppSettings.mTimingReport = true;
    }
    ~LoadTrace() override { gSAppSettings.mTimingReport = false; }

    /// Loads the sample's character in the background under the budget, and with `spell` then its spell on its hand;
    /// traces the frames of the last load and checks each of them.
    void Check(float budget, bool spell = false) {
        const LogCapture log(ELogLevel::Warn);
        GSprite character;
        int outcome = 0;
        character.LoadAsync(kSampleSpriteModel, "walker", &SpriteLoaded, &outcome, kFileSystemStreams, nullptr, false);
        std::vector<FrameTrace> trace = TraceFrames(mStage, budget, outcome);
        ASSERT_TRUE(character.GetNode()) << "the character is in the scene";
        // The log hears every traced frame, the character's too when the spell's are checked.
        double longestStep = 0, longestFrame = 0;
        const auto noteLongest = [&](const std::vector<FrameTrace>& frames) {
            for (const FrameTrace& row : frames) {
                longestStep = std::max(longestStep, row.LongestStep());
                longestFrame = std::max(longestFrame, row.frame);
            }
        };
        noteLongest(trace);
        GEffect effect;
        if (spell) {
            outcome = 0;
            effect.LoadAsync(kSampleSpell, "spell", &character, "hand", _GMatrix44(), &EffectLoaded, &outcome,
                             kFileSystemStreams, true);
            trace = TraceFrames(mStage, budget, outcome);
            ASSERT_TRUE(effect.GetNode()) << "the spell hangs on the character";
            noteLongest(trace);
        }
        char title[96];
        std::snprintf(title, sizeof title, "Background load of the sample character%s, task budget %g ms",
                      spell ? "'s spell" : "", budget);
        Print(title, trace);
        size_t steps = 0;
        for (size_t i = 0; i < trace.size(); ++i) {
            const FrameTrace& row = trace[i];
            steps += row.stepEnds.size();
            EXPECT_LE(row.TaskStep(), budget + row.LongestStep()) << "frame " << i + 1;
            for (size_t step = 0; step + 1 < row.stepEnds.size(); ++step)
                EXPECT_LE(row.stepEnds[step], budget) << "frame " << i + 1 << ": a step began past the budget";
        }
        EXPECT_GE(steps, 2u) << "the load was made in steps on the main thread";
        // Timed by the engine itself: a line may only come from a step or a frame that the trace shows that slow.
        if (longestStep <= MTaskAsyncCreator::kSlowStepMs) {
            EXPECT_EQ(log.Count("CreateRenderObj"), 0);
        }
        if (longestFrame <= kSlowFrameMs) {
            EXPECT_EQ(log.Count("Frame:"), 0);
        }
        std::printf("  longest step %.4f ms, longest frame %.4f ms; slow-step lines %d, slow-frame lines %d\n",
                    longestStep, longestFrame, log.Count("CreateRenderObj"), log.Count("Frame:"));
        mTrace = trace;
    }

    /// What the application's frame report takes for a slow frame section.
    static constexpr double kSlowFrameMs = 30;

    SpriteWorld mWorld{false};  // the game makes the scene
    LoadingGame mStage;
    std::vector<FrameTrace> mTrace;
};

TEST_F(LoadTrace, NoFrameGivesTheBackgroundLoadMoreThanItsBudgetAndOneTask) {
    Check(MGameApp::kDefaultTaskBudgetMs);
}

TEST_F(LoadTrace, NoFrameGivesTheCharactersSpellMoreThanItsBudgetAndOneTask) {
    Check(MGameApp::kDefaultTaskBudgetMs, true);
}

TEST_F(LoadTrace, UnderABudgetThatItsStepsOverrunTheLoadSpreadsOverFrames) {
    Check(0.001f);
    EXPECT_GE(mTrace.size(), 3u) << "a frame stops at the first step that ends past the budget";
}

}  // namespace
}  // namespace Fennibar

/*
 * Tests the animation system of the GUI, from easing curves and value interpolators to whole
 * animations playing on a window. The fixture subscribes to the window's animation events and
 * records their names, so most tests step an instance and then compare a window property, the
 * recorded events, or both. Definitions are built in code by Fade or read from XML by Load, and
 * Play starts an instance by hand. The remaining tests cover the edges: steps of unusual size,
 * parties destroyed during play, and files with errors.
 */
#include "gui/animation/AnimationManager.h"
#include "gui/animation/Interpolator.h"
#include "gui/animation/TweenFunction.h"
#include "gui/resources/SchemeManager.h"
#include "support/gui/GuiTest.h"

namespace Gui {
namespace {

TEST(Easing, CurvesPassThroughTheirKnownPoints) {
    // In the order of the enumeration: the value at a quarter and at three quarters.
    const struct {
        const char* name;
        // For example, QuadEaseIn squares the position: 0.25 gives 0.0625 and 0.75 gives 0.5625.
        // The table is rounded to five places, hence the tolerance of 1e-5 below.
        float early, late;
    } curves[] = {
        {"Linear", 0.25000f, 0.75000f},         {"Discrete", 0.00000f, 0.00000f},
        {"SineEaseIn", 0.07612f, 0.61732f},     {"SineEaseInOut", 0.14645f, 0.85355f},
        {"SineEaseOut", 0.38268f, 0.92388f},    {"QuadEaseIn", 0.06250f, 0.56250f},
        {"QuadEaseOut", 0.43750f, 0.93750f},    {"QuadEaseInOut", 0.12500f, 0.87500f},
        {"CubicEaseIn", 0.01562f, 0.42188f},    {"CubicEaseOut", 0.57812f, 0.98438f},
        {"CubicEaseInOut", 0.06250f, 0.93750f}, {"QuartEaseIn", 0.00391f, 0.31641f},
        {"QuartEaseOut", 0.68359f, 0.99609f},   {"QuartEaseInOut", 0.03125f, 0.96875f},
        {"QuintEaseIn", 0.00098f, 0.23730f},    {"QuintEaseOut", 0.76270f, 0.99902f},
        {"QuintEaseInOut", 0.01562f, 0.98438f}, {"ExpoEaseIn", 0.00552f, 0.17678f},
        {"ExpoEaseOut", 0.82322f, 0.99448f},    {"ExpoEaseInOut", 0.01562f, 0.98438f},
        {"CircEaseIn", 0.03175f, 0.33856f},     {"CircEaseOut", 0.66144f, 0.96825f},
        {"CircEaseInOut", 0.06699f, 0.93301f},  {"ElasticEaseIn", -0.00552f, 0.08839f},
        {"ElasticEaseOut", 0.91161f, 1.00552f}, {"ElasticEaseInOut", 0.01197f, 0.98803f},
        {"BackEaseIn", -0.06414f, 0.18259f},    {"BackEaseOut", 0.81741f, 1.06414f},
        {"BackEaseInOut", -0.09968f, 1.09968f}, {"BounceEaseIn", 0.02734f, 0.52734f},
        {"BounceEaseOut", 0.47266f, 0.97266f},  {"BounceEaseInOut", 0.11719f, 0.88281f},
    };
    // By the usual elastic formula with time 1, start 10, change 4, duration 5, amplitude 8 and
    // period 2: the decay is 2^(-10 x 0.2) = 0.25, the phase shift 1/6, and the sine of 5/6 pi is
    // 0.5. That makes 8 x 0.25 x 0.5 + 4 + 10 = 15.
    EXPECT_NEAR(TweenFunction::elasticEaseOut(1, 10, 4, 5, 8, 2), 15.00000f, 1e-4);
    int number = 0;
    for (const auto& curve : curves) {
        const KeyFrame::Progression progression = KeyFrame::progressionNamed(curve.name);
        // Ties each name to its number, so a progression added in the middle of the enumeration
        // needs its row at the same place in the table.
        EXPECT_EQ(progression, number++) << curve.name;
        // Each curve must also start at 0 and end at 1, even Discrete, which stays at 0 until the
        // very end.
        for (const Vector2& point : {Vector2(0, 0), {0.25f, curve.early}, {0.75f, curve.late}, {1, 1}}) {
            EXPECT_NEAR(KeyFrame::tweenTo(point.x, progression), point.y, 1e-5) << curve.name << " at " << point.x;
        }
    }
    // The table covers 0 to 31, so 40 is no known progression. The position then comes back
    // unchanged, as for Linear.
    EXPECT_EQ(KeyFrame::tweenTo(0.3f, KeyFrame::Progression{40}), 0.3f);
}

class AnimationTest : public GuiTest {
protected:
    // Runs after mWindow has been created by its initialiser. substr(9) cuts off "Animation", so
    // "AnimationStarted" is recorded as "Started". Each handler returns false, which leaves the
    // event unhandled for other subscribers.
    AnimationTest() {
        using I = AnimationInstance;
        for (const String& event :
             {I::EventAnimationStarted, I::EventAnimationStopped, I::EventAnimationPaused, I::EventAnimationUnpaused,
              I::EventAnimationEnded, I::EventAnimationLooped, I::EventAnimationStepped}) {
            mWindow->subscribeEvent(event, [this, name = event.substr(9).toUtf8()](const EventArgs&) {
                mEvents.push_back(name);
                return false;
            });
        }
    }

    /// Takes the alpha from 0 to 1.
    Animation* Fade(Animation::ReplayMode mode, float duration = 1) {
        // Numbers the animations by how many exist: Fade0, Fade1 and so on. Destroying an earlier
        // one while a later one remains would make the next name clash.
        Animation* animation =
            mAnimations.createAnimation("Fade" + String(std::to_string(mAnimations.getNumAnimations())));
        animation->setReplayMode(mode);
        animation->setDuration(duration);
        Affector* affector = animation->createAffector("Alpha", "float");
        // Key frames lie on the animation's own clock in seconds, not on a scale from 0 to 1. With
        // a duration other than 1 the alpha is therefore still the position in seconds, up to 1.
        affector->createKeyFrame(0, "0");
        affector->createKeyFrame(1, "1");
        return animation;
    }

    // The caller owns the instance. Passing false to start makes the very first step count, and
    // taking the events drops "Started", so a test sees only what follows.
    std::unique_ptr<AnimationInstance> Play(Animation* animation) {
        auto instance = mAnimations.instantiateAnimation(animation);
        instance->setTargetWindow(mWindow);
        instance->start(false);
        TakeEvents();
        return instance;
    }

    // Each call writes a file of its own, "1.anims", "2.anims" and so on, because the manager
    // refuses a name that it has already loaded.
    void Load(const std::string& definitions) {
        const std::string name = std::to_string(++mFileCount) + ".anims";
        mFiles.Write(name, "<Animations>" + definitions + "</Animations>");
        mAnimations.loadAnimationsFromXML(String(name));
    }

    AnimationManager& mAnimations = AnimationManager::getSingleton();
    // A panel of 100 by 100 at (10, 10). The relative animations below start from these numbers.
    Window* mWindow = AddPanel("Panel", {10, 10, 110, 110});
    int mFileCount = 0;
};

TEST_F(AnimationTest, InterpolatorsBlendAddAndMultiply) {
    // A quarter of the way; the factor is a quarter of the way from 1 to 5.
    const struct {
        // The absolute column is the value a quarter of the way, the relative one adds it to base,
        // and the last multiplies base by 1 + 0.25 x 4 = 2. For int, -2.5 is cut to -2, and twice
        // 2000000000 stops at 2147483647. Colour channels behave alike: a quarter of FF is cut to
        // 3F, and twice C0 stops at FF. Strings cannot be blended, so they take the nearer end,
        // are appended, or stay as they are.
        const char *type, *from, *to, *base, *absolute, *relative, *multiplied;
    } cases[] = {
        {"String", "a", "b", "x", "a", "xa", "x"},
        {"bool", "true", "False", "False", "True", "True", "False"},
        {"float", "0", "10", "3", "2.5", "5.5", "6"},
        {"int", "0", "-10", "2000000000", "-2", "1999999998", "2147483647"},
        {"uint", "0", "10", "3", "2", "5", "6"},
        {"Size", "w:0 h:4", "w:4 h:0", "w:1 h:2", "w:1 h:3", "w:2 h:5", "w:2 h:4"},
        {"Point", "x:0 y:4", "x:4 y:0", "x:1 y:2", "x:1 y:3", "x:2 y:5", "x:2 y:4"},
        {"Vector3", "w:1 x:0 y:0 z:0", "x:4 y:8 z:12", "x:1 y:1 z:2", "x:1 y:2 z:3", "x:2 y:3 z:5", "x:2 y:2 z:4"},
        {"Rect", "l:4", "l:0 t:8 r:12 b:16", "l:1 t:2 r:3 b:4", "l:3 t:2 r:3 b:4", "l:4 t:4 r:6 b:8",
         "l:2 t:4 r:6 b:8"},
        {"ColourRect", "00000000", "tl:00FF0000 tr:0000FF00 bl:000000FF br:FF000000", "000000C0",
         "tl:003F0000 tr:00003F00 bl:0000003F br:3F000000", "tl:003F00C0 tr:00003FC0 bl:000000FF br:3F0000C0",
         "tl:000000FF tr:000000FF bl:000000FF br:000000FF"},
        {"URect", "", "{{4,0},{0,8},{0,0},{12,16}}", "{{1,2},{3,4},{5,6},{7,8}}", "{{1,0},{0,2},{0,0},{3,4}}",
         "{{2,2},{3,6},{5,6},{10,12}}", "{{2,4},{6,8},{10,12},{14,16}}"},
        {"UBox", "", "{top:{4,8},left:{0,12}}", "{top:{1,0},left:{0,0},bottom:{0,2},right:{3,0}}",
         "{top:{1,2},left:{0,3},bottom:{0,0},right:{0,0}}", "{top:{2,2},left:{0,3},bottom:{0,2},right:{3,0}}",
         "{top:{2,0},left:{0,0},bottom:{0,4},right:{6,0}}"},
        {"colour", "00000000", "FF0000FF", "00400000", "3F00003F", "3F40003F", "00800000"},
        {"UDim", "{0,0}", "{1,8}", "{0.5,3}", "{0.25,2}", "{0.75,5}", "{1,6}"},
        {"UVector2", "{{0,0},{0,4}}", "{{1,8},{0,0}}", "{{1,2},{3,4}}", "{{0.25,2},{0,3}}", "{{1.25,4},{3,7}}",
         "{{2,4},{6,8}}"},
    };
    for (const auto& c : cases) {
        Interpolator& interpolator = *mAnimations.getInterpolator(c.type);
        // Results are compared as text, so the way each type writes its values is tested along
        // with the arithmetic.
        EXPECT_EQ(interpolator.interpolateAbsolute(c.from, c.to, 0.25f), c.absolute);
        EXPECT_EQ(interpolator.interpolateRelative(c.base, c.from, c.to, 0.25f), c.relative);
        EXPECT_EQ(interpolator.interpolateRelativeMultiply(c.base, "1", "5", 0.25f), c.multiplied);
    }
}

TEST_F(AnimationTest, AWindowPlaysTheAutoAnimationOfAScheme) {
    mFiles.Write("a.scheme", R"(<GUIScheme Name="A"><Animation Filename="a.anims"/></GUIScheme>)");
    mFiles.Write("a.anims", R"(<Animations><AnimationDefinition name="In" duration="1" replayMode="once">
        <Affector property="Alpha" interpolator="float">
            <KeyFrame position="0" value="0"/><KeyFrame position="1" value="1" progression="QuadEaseIn"/>
        </Affector></AnimationDefinition></Animations>)");
    // Loading the scheme brings in a.anims, so the definition "In" exists before the window names
    // it.
    SchemeManager::getSingleton().create("a.scheme");
    mWindow->setProperty("AutoAnimation", "In");
    mWindow->endInitialisation();
    // The first pulse leaves the animation at its start. The second reaches 0.5 s and shows 0.5
    // squared = 0.25, because a key frame's progression shapes the stretch that leads up to it.
    // The third reaches the end, and the fourth changes nothing.
    for (const float alpha : {0.0f, 0.25f, 1.0f, 1.0f}) {
        mSystem.injectTimePulse(0.5f);
        EXPECT_EQ(mWindow->getAlpha(), alpha);
    }
    EXPECT_EQ(TakeEvents(), (Names{"Started", "Stepped", "Stepped", "Stopped", "Ended"}));
}

TEST_F(AnimationTest, ReplayModesTurnAtTheEnds) {
    // Loop: 0.9 + 2.3 = 3.2 passes the end three times and stands at 0.2, while stopping exactly
    // on the end is no loop yet. Bounce: 0.8 + 0.5 = 1.3 turns once and comes back to 0.7; a total
    // of 2 lands exactly on the start and does not count as a second turn; 4.75 turns at 1, 2, 3
    // and 4 and stands at 0.75. An animation without duration never loops, and a tiny duration is
    // limited to 1000 loops per step.
    const struct {
        Animation::ReplayMode mode;
        float duration;
        std::vector<float> steps;
        float position;
        long loops;
    } cases[] = {
        {Animation::RM_Loop, 1, {0.9f, 2.3f}, 0.2f, 3},
        {Animation::RM_Loop, 1, {1}, 1, 0},
        {Animation::RM_Bounce, 1, {0.8f, 0.5f}, 0.7f, 1},
        {Animation::RM_Bounce, 1, {0.8f, 0.5f, 0.5f}, 0.2f, 1},
        {Animation::RM_Bounce, 1, {0, 1.5f, 0.5f}, 0, 1},
        {Animation::RM_Bounce, 1, {2, 0.25f, 2.5f}, 0.75f, 4},
        {Animation::RM_Loop, 0, {0, 1}, 0, 0},
        {Animation::RM_Bounce, 0, {0, 1}, 0, 0},
        {Animation::RM_Loop, 1e-20f, {1}, 0, 1000},
    };
    for (const auto& c : cases) {
        const auto instance = Play(Fade(c.mode, c.duration));
        for (const float delta : c.steps) instance->step(delta);
        // The alpha equals the position, so it is read in its place. The pointer difference names
        // the failing row of the table.
        EXPECT_NEAR(mWindow->getAlpha(), c.position, 1e-5) << &c - cases;
        // Counts this case alone, since Play has emptied the record.
        EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "Looped"), c.loops) << &c - cases;
    }
}

TEST_F(AnimationTest, StepsAreSkippedClampedAndScaled) {
    const auto instance = Play(Fade(Animation::RM_Once));
    instance->setMaxStepDeltaSkip(0.5f);
    instance->setMaxStepDeltaClamp(0.125f);
    instance->setSpeed(2);
    // Longer than the skip limit of 0.5, so the whole step is dropped and the alpha stays at 0.
    instance->step(0.6f);
    EXPECT_EQ(mWindow->getAlpha(), 0);
    // Both limits apply to the raw step, before the speed: 0.4 is not skipped, is clamped to 0.125
    // and then doubled to 0.25. If the speed came first, 0.8 would have been skipped.
    instance->step(0.4f);
    EXPECT_EQ(mWindow->getAlpha(), 0.25f);

    EXPECT_THROW(instance->step(-1), InvalidRequestException);
    EXPECT_THROW(instance->setSpeed(0), InvalidRequestException);
    // The duration is 1, so 1.5 lies past the end.
    EXPECT_THROW(instance->setPosition(1.5f), InvalidRequestException);
    instance->stop();
    // Stopping an animation that plays once takes the window to the final value, not back to where
    // it began.
    EXPECT_EQ(mWindow->getAlpha(), 1);
}

TEST_F(AnimationTest, RelativeValuesStartFromThoseAtTheStart) {
    Load(R"(<AnimationDefinition name="Move" duration="4">
        <Affector property="UnifiedXPosition" interpolator="UDim" applicationMethod="relative">
            <KeyFrame position="1" value="{0,0}"/><KeyFrame position="3" value="{0,40}"/></Affector>
        <Affector property="UnifiedHeight" interpolator="UDim" applicationMethod="relative multiply">
            <KeyFrame position="0" value="1"/><KeyFrame position="3" value="2" progression="Discrete"/></Affector>
        <Affector property="Text" interpolator="String"><KeyFrame sourceProperty="UnifiedXPosition"/></Affector>
        </AnimationDefinition>)");
    const auto instance = Play(mAnimations.getAnimation("Move"));
    // Left edge: 10 + 0 at 1 s, 10 + 20 halfway between the key frames at 2 s, 10 + 40 at 3 s, and
    // the last key frame's value is held at 4 s. The height stays at 100 until the discrete key
    // frame doubles it at 3 s.
    for (const Rect& area : {Rect(10, 10, 110, 110), {30, 10, 130, 110}, {50, 10, 150, 210}, {50, 10, 150, 210}}) {
        instance->step(1);
        EXPECT_EQ(mWindow->getUnclippedOuterRect(), area);
        // The key frame takes its text from the X position as it was at the start, so it does not
        // follow the window as it moves.
        EXPECT_EQ(mWindow->getText(), "{0,10}");
    }
}

TEST_F(AnimationTest, KeyFramesAreKeptByPosition) {
    Affector& affector = *Fade(Animation::RM_Once)->getAffectorAtIdx(0);
    KeyFrame* middle = affector.createKeyFrame(0.5f, "7");
    EXPECT_THROW(affector.createKeyFrame(0.5f), InvalidRequestException);
    // Moving a key frame to its own position does nothing, although that position is taken.
    middle->moveToPosition(0.5f);
    // Moving onto another key frame replaces it, unlike creating one there, which throws. Three
    // key frames become two.
    middle->moveToPosition(0);
    EXPECT_EQ(affector.getNumKeyFrames(), 2u);
    EXPECT_EQ(affector.getKeyFrameAtIdx(0), middle);
    affector.destroyKeyFrame(middle);
    EXPECT_THROW(affector.getKeyFrameAtPosition(0), InvalidRequestException);
}

TEST_F(AnimationTest, EventsOfTheSenderDriveAnInstance) {
    Load(R"(<AnimationDefinition name="Driven" duration="1">
        <Subscription event="Shown" action="Start"/><Subscription event="Hidden" action="TogglePause"/>
        <Subscription event="Sized" action="Restart"/></AnimationDefinition>)");
    auto instance = mAnimations.instantiateAnimation("Driven");
    // The call throws, yet the instance is connected afterwards: "Shown" and "Hidden" still drive
    // it below.
    EXPECT_THROW(instance->setTargetWindow(mWindow), InvalidRequestException);
    // The window is visible at first, so the three calls fire Hidden, Shown and Hidden: the pause
    // is toggled, the animation started, and the pause toggled again.
    for (const bool visible : {false, true, false}) mWindow->setVisible(visible);
    // Once the instance is gone its subscriptions must be gone too, so the show that follows adds
    // no fourth event.
    instance.reset();
    mWindow->show();
    EXPECT_EQ(TakeEvents(), (Names{"Unpaused", "Started", "Paused"}));
}

TEST_F(AnimationTest, AnActionThatTriggersItselfComesToAnEnd) {
    Animation* fade = Fade(Animation::RM_Once);
    // Starting fires the event that starts the animation again. Without a stop to this the calls
    // would nest without end.
    fade->defineAutoSubscription("AnimationStarted", "Start");
    EXPECT_TRUE(Play(fade)->isRunning());
}

TEST_F(AnimationTest, AnyPartyMayBeDestroyedWhileItPlays) {
    Animation* fade = Fade(Animation::RM_Once);
    auto instance = Play(fade);
    mAnimations.destroyAnimation(fade);
    // If the event arrives during a step, the handler destroys the instance in the middle of that
    // instance's own call.
    const auto connection = mWindow->subscribeEvent("AnimationStopped", [&](const EventArgs&) {
        instance.reset();
        return true;
    });
    instance->step(2);
    EXPECT_EQ(TakeEvents(), Names{"Stopped"});
    // The handler refers to the local variable instance, and "Stopped" is fired again below. Left
    // connected, it would reset whatever the variable holds by then.
    connection->disconnect();

    AnimationInstance* owned = mWindow->startAnimation(Fade(Animation::RM_Loop));
    // Handing over the instance that is already playing stops and restarts it, and must not
    // destroy it on the way. The next line replaces it by another, whose ownership passes to the
    // window through release, so owned is not used after that.
    mWindow->startAnimationInstance(owned);
    mWindow->startAnimationInstance(mAnimations.createAnimationInstanceSelfDefine().release());
    mSystem.injectTimePulse(1);
    // One "Started" from the first start, then "Stopped" and "Started" for each of the two later
    // ones, and a single "Stepped" from the pulse.
    EXPECT_EQ(TakeEvents(), (Names{"Started", "Stopped", "Started", "Stopped", "Started", "Stepped"}));

    instance = Play(Fade(Animation::RM_Loop));
    // From here on mWindow must not be used. The instance outlives its window, so its next step
    // has to cope with the target being gone.
    mWindows.destroyWindow(mWindow);
    Render();
    instance->step(0.5f);
    EXPECT_EQ(instance->getTarget(), nullptr);
}

TEST_F(AnimationTest, FilesExtendDefinitionsAndKeepWhatCameBeforeAnError) {
    Load(R"(<AnimationDefinition name="A" duration="1" replayMode="bounce"><Affector interpolator="complex"/>
            </AnimationDefinition><Stray/>)");
    Load(R"(<AnimationDefinition name="A" duration="2" replayMode="Once" autoStart="1"><Affector interpolator="int">
            <KeyFrame position="0.5" progression="linear"/><KeyFrame position="0.5"/></Affector></AnimationDefinition>
            <AnimationDefinition name="Unread"/>)");
    // The name that Load gave to its first file. Loading it again is only logged and leaves the
    // definitions as the second file made them.
    mAnimations.loadAnimationsFromXML("1.anims");

    // "Unread" is absent because the duplicate key frame before it ended the reading. Both files
    // define "A", and the second extends it instead of adding another.
    ASSERT_EQ(mAnimations.getNumAnimations(), 1u);
    const Animation& animation = *mAnimations.getAnimation("A");
    // One from each file; the first counts although its interpolator is unknown.
    EXPECT_EQ(animation.getNumAffectors(), 2u);
    EXPECT_EQ(animation.getDuration(), 2);
    // The second file says "Once" with a capital, which is not the "once" used elsewhere. The mode
    // becomes Loop and does not stay at the first file's bounce.
    EXPECT_EQ(animation.getReplayMode(), Animation::RM_Loop);
    EXPECT_TRUE(animation.getAutoStart());
    // Errors in a file go to the log and are not thrown to the caller, so the log is where they
    // can be checked.
    for (const char* line : {"Interpolator not found of complex", "<Stray> is invalid at this location.",
                             "first keyframe in animation will be ignored", "there already is a KeyFrame",
                             "file already exist: 1.anims"}) {
        EXPECT_TRUE(mLog.Contains(line)) << line;
    }
}

}  // namespace
}  // namespace Gui

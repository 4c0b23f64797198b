/*
 * Checks a GUI window shown as an effect in the world, and a listener that passes an effect's
 * events to Lua functions. The fixture gives the effect a picture window and a fixed view; its
 * tests move, scale or destroy these, then look at the pixels or at what is left. Ownership runs
 * through both parts: an effect takes its window with it when it goes, and its listener too.
 */
#include "app/LuaEffectNotify.h"
#include "app/QVWindowEffect.h"
#include "support/engine/LightEngine.h"
#include "support/gui/GuiDeviceTest.h"
#include "support/script/TestScripts.h"

namespace {

class WindowEffect : public Gui::GuiDeviceTest {
protected:
    WindowEffect() {
        mEngine.viewport = {400, 200, 720, 440};
        mEffect->SetWindow(mWindow);
        mEffect->SetLocation({500, 300});
    }

    /// One frame: the world, then the GUI.
    Frame DrawEffect() {
        // The screen is read again after Render because the frame that Draw returns does not yet
        // hold the effect's window.
        mEffect->Update(20);
        Draw();
        mEffect->Render(nullptr);
        return mDevice.ReadScreen();
    }

    LightEngine mEngine;
    Gui::Window* mWindow = AddPicture(AddImage("red", Frame(2, 2, kRed)), {7, 7, 207, 107});
    std::unique_ptr<QVWindowEffect> mEffect{QVWindowEffect::Create()};
};

TEST_F(WindowEffect, CentresItsWindowOnItsPlaceInTheWorld) {
    EXPECT_EQ(mWindow->getParent(), nullptr);
    EXPECT_EQ(mEffect->GetName(), mWindow->getName().toUtf8());
    // In the view the place is (500 - 400, 300 - 200) = (100, 100), so the 200 by 100 window spans
    // 0 to 200 across and 50 to 150 down.
    EXPECT_EQ(DrawEffect().BoundsOf(kRed), (PixelBox{0, 50, 200, 150}));
    EXPECT_EQ(Draw().Count(kRed), 0) << "the GUI leaves it alone";

    mEffect->SetLocation({500, 250});
    mEffect->SetTransparent(0.5f);
    EXPECT_EQ(DrawEffect().BoundsOf({127, 0, 0}, 2), (PixelBox{0, 0, 200, 100}));

    // Zoomed, the place moves away from the view's corner and the window grows about its middle.
    mEngine.worldScale = 1.5f;
    mEffect->SetLocation({500, 280});
    mEffect->SetTransparent(1);
    // The place (100, 80) becomes (150, 120) at scale 1.5 and the window 300 by 150, hence 45 to
    // 195 down.
    EXPECT_EQ(DrawEffect().BoundsOf(kRed), (PixelBox{0, 45, 300, 195}));
}

TEST_F(WindowEffect, WindowAndEffectMayGoInEitherOrder) {
    // A copy, because the next SetWindow destroys the window that has this name.
    const Gui::String name = mWindow->getName();
    Gui::Window* second = AddPanel("Second", {0, 0, 10, 10});
    mEffect->SetWindow(second);
    EXPECT_FALSE(mWindows.isWindowPresent(name));

    mWindows.destroyWindow(second);
    DrawEffect();
    EXPECT_EQ(mEffect->GetWindow(), nullptr);

    Gui::Window* third = AddPanel("Third", {0, 0, 10, 10});
    mEffect->SetWindow(third);
    // The handler deletes the effect while its Update is still running, so Update must notice,
    // touch no member afterwards and answer false.
    third->subscribeEvent(Gui::Window::EventWindowUpdated, [this](const Gui::EventArgs&) {
        mEffect.reset();
        return true;
    });
    EXPECT_FALSE(mEffect->Update(20));
    EXPECT_FALSE(mWindows.isWindowPresent("Third"));
}

TEST(EffectListener, EachHandlerGetsItsOwnDataAndGoesWithTheEffect) {
    LightEngine engine;
    const TestScripts scripts;
    int stopData = 0;
    int loadData = 0;
    auto effect = std::make_unique<QVWindowEffect>();
    // Lua compares light userdata by address, so the effect goes in as the IEffect pointer that
    // the listener hands on.
    for (const auto& [name, pointer] : {std::pair<const char*, void*>{"A", &stopData},
                                        {"B", &loadData},
                                        {"E", static_cast<Zandrel::IEffect*>(effect.get())}}) {
        lua_pushlightuserdata(scripts.State(), pointer);
        lua_setglobal(scripts.State(), name);
    }
    // The table's values are weak: it shows whether a handler is still alive without keeping it
    // alive.
    scripts.Run("held = setmetatable({}, {__mode = 'v'})  function hold(f) held[#held + 1] = f return f end");

    LuaEffectNotify* listener = LuaEffectNotify::Create();
    listener->SetStopHandler(scripts.Handler("hold(function(e, data) stop = e == E and data == A end)"), &stopData);
    listener->SetAsyncLoadedHandler(
        scripts.Handler("hold(function(e, ok, data) loaded = e == E and ok == false and data == B end)"), &loadData);
    effect->AddNotify(listener);
    // No handler is set for this event; the empty crash report at the end shows that the call does
    // no harm.
    listener->OnEnd(effect.get());
    listener->OnStop(effect.get());
    listener->OnAsyncLoaded(effect.get(), false);
    EXPECT_EQ(scripts.Run("return stop, loaded"), "true true");

    effect.reset();
    EXPECT_EQ(scripts.Run("collectgarbage() return next(held)"), "nil");
    EXPECT_THAT(scripts.CrashReports(), testing::IsEmpty());
}

}  // namespace

/*
 * Runs a GUI window as an effect of the world. SetWindow takes the window out of the GUI's tree
 * and holds it, and Unheld lifts that hold for the effect's own calls. OnUpdate updates the window
 * and places it on the effect's location; Render then scales and draws it, or leaves the drawing
 * to the GUI if it is always on top.
 */
#include "app/QVWindowEffect.h"

#include "engine/EngineBase.h"
#include "gui/core/rendering/GeometryBuffer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"

using namespace Zandrel;

namespace {

/// Lets a held window update or draw for as long as this lives.
class Unheld {
public:
    explicit Unheld(Gui::Window* window) : mWindow(window) { window->setHold(false); }
    ~Unheld() {
        // The window may have been destroyed meanwhile, which leaves the reference empty.
        if (mWindow) mWindow->setHold(true);
    }

    Gui::Window* operator->() const { return mWindow; }

private:
    Gui::WindowRef mWindow;
};

}  // namespace

QVWindowEffect::QVWindowEffect() : IEffect(GetEngine(), "QVWindowEffect") {}

void QVWindowEffect::SetWindow(Gui::Window* window) {
    // Otherwise Release would destroy the very window that is to be shown.
    if (window == mWindow) return;
    Release();
    mWindow = window;
    if (!window) return;

    mName = window->getName().toUtf8();
    window->setHold(true);
    window->setDestroyedByParent(false);
    if (Gui::Window* parent = window->getParent()) parent->removeChildWindow(window);
}

void QVWindowEffect::Release() {
    // An empty corner differs from any place, so the next window is invalidated when it is first
    // placed.
    mWindowCorner.reset();
    // Emptied before the window is destroyed, so that code run by the destruction finds no window
    // here.
    Gui::Window* window = std::exchange(mWindow, nullptr);
    if (auto* windows = Gui::WindowManager::getSingletonPtr()) windows->destroyWindow(window);
}

bool QVWindowEffect::OnUpdate(unsigned milliseconds) {
    if (!mWindow) return true;

    // The window's handlers may destroy the window, or this effect.
    const Watch watch(*this);
    // The temporary holds the window again at the end of this statement, before the check below.
    // Milliseconds become seconds, so 16 gives 0.016.
    Unheld(mWindow.get())->update(static_cast<float>(milliseconds) / 1000);
    if (!watch.IsAlive()) return false;
    if (mWindow) PlaceWindow();
    return true;
}

void QVWindowEffect::PlaceWindow() {
    const FPOINT centre = mLocation.ToFloat();
    const FRECT viewport = mEngine->GetViewport().ToFloat();
    // Along x, with the place at 500, the viewport's left at 100, a world scale of 1.5 and a width
    // of 200, the corner is (500 - 100) * 1.5 - 200 / 2 = 500.
    const Gui::Size size = mWindow->getUnclippedOuterRect().getSize();
    // Render scales the window about its middle, so the corner is half its unscaled size from the place.
    const Gui::Vector2 exact =
        Gui::Vector2(centre.x - viewport.left, centre.y - viewport.top) * mEngine->GetWorldScale() -
        Gui::Vector2(size.width / 2, size.height / 2);
    const Gui::Vector2 corner(Gui::PixelAligned(exact.x), Gui::PixelAligned(exact.y));

    mWindow->getGeometryBuffer().setTranslation({corner.x, corner.y, 0});
    // The translation is baked into the vertices.
    if (std::exchange(mWindowCorner, corner) != corner) mWindow->invalidate(false);
    // Render allows it again, so the window is not drawn in a frame that leaves this effect out.
    if (mWindow->isAlwaysOnTop()) mWindow->setNeedRender(false);
}

bool QVWindowEffect::Render(Canvas*) {
    if (!mWindow) return true;

    const float worldScale = mEngine->GetWorldScale();
    const Gui::Vector3& scale = mWindow->getScale();
    mWindow->getGeometryBuffer().setScale({worldScale * scale.x, worldScale * scale.y, 1});
    if (mWindow->isAlwaysOnTop()) {
        mWindow->setNeedRender(true);
        return true;
    }

    Gui::Renderer& renderer = *Gui::System::getSingleton().getRenderer();
    renderer.beginRendering();
    Unheld(mWindow.get())->render();
    renderer.endRendering();
    return true;
}

void QVWindowEffect::SetTransparent(float alpha) {
    if (mWindow && mWindow->inheritsAlpha()) mWindow->setAlpha(alpha);
}

float QVWindowEffect::GetTransparent() const {
    return mWindow ? mWindow->getAlpha() : 0;
}

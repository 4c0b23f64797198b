/*
 * Draws engine objects inside a GUI window. addRenderable takes an object into a cell, update
 * gives it its place and alpha from the window, and performPostRenderFunctions draws it. The cells
 * hold weak pointers, since an object may be deleted elsewhere; update drops the expired cells,
 * and the other methods have to reckon with them.
 */
#include "app/QVRenderEffect.h"

#include <algorithm>

#include "draw/Renderer.h"
#include "gui/core/rendering/Renderer.h"
#include "gui/core/rendering/RenderingContext.h"
#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/device/DeviceGeometryBuffer.h"
#include "gui/lua/ScriptObjects.h"
#include "render/RSI.h"
#include "runtime/Engine.h"
#include "script/CLuaEngine.h"
#include "world/World.h"
#include "world/effects/IEffect.h"
#include "world/sprites/ISprite.h"
#include "world/sprites/Live2dSprite.h"

using namespace Zandrel;

namespace {

// The object's own type decides who deletes it: effects go to the engine, sprites and Live2D
// sprites to the world, if there is one. The GUI's hold is released first, while the object still
// exists.
void Delete(const std::weak_ptr<Renderable>& held) {
    Renderable* object = held.lock().get();
    if (!object) return;
    object->ReleaseFromGui();
    Engine& engine = Engine::GetInstance();
    if (auto* effect = dynamic_cast<IEffect*>(object)) {
        engine.ReleaseEffect(effect);
    } else if (auto* sprite = dynamic_cast<ISprite*>(object); sprite && engine.GetWorld()) {
        engine.GetWorld()->DeleteSprite(sprite);
    } else if (auto* live2d = dynamic_cast<Live2dSprite*>(object); live2d && engine.GetWorld()) {
        engine.GetWorld()->DeleteLive2dSprite(live2d);
    }
}

void SetAlpha(Renderable& object, float alpha) {
    if (auto* effect = dynamic_cast<IEffect*>(&object)) {
        effect->SetTransparent(alpha);
    } else if (auto* sprite = dynamic_cast<ISprite*>(&object)) {
        // Sprites take alpha as a byte: 1.0 becomes 255 and 0.5 becomes 127.
        sprite->SetAlpha(static_cast<uint8_t>(TruncateToInt(alpha * 255)));
    } else if (auto* live2d = dynamic_cast<Live2dSprite*>(&object)) {
        live2d->SetAlpha(static_cast<uint8_t>(TruncateToInt(alpha * 255)));
    }
}

}  // namespace

void QVRenderEffect::setScissor(int left, int top, int right, int bottom) {
    // Kept for performPostRenderFunctions, which applies it to the clipped cells.
    mScissor = {left, top, right, bottom};
    // Live2D sprites clip themselves, since they may draw through a target of their own.
    for (const QVRenderRenderCell& cell : mCells) {
        Renderable* object = cell.object.lock().get();
        if (!object || !cell.clip || object->GetType() != Live2dSprite::kType) continue;
        if (auto* live2d = dynamic_cast<Live2dSprite*>(object)) live2d->SetScissor(left, top, right, bottom);
    }
}

QVRenderEffect::~QVRenderEffect() {
    for (const QVRenderRenderCell& cell : mCells) Delete(cell.object);
    // Scripts may still hold this object, so it is revoked for them, unless the script engine has
    // gone already.
    if (CLuaEngine* scripts = GetScriptEngine()) {
        Gui::revokeScriptObject(scripts->getLuaState(), this, "Gui::RenderEffect", "destroyed render effect");
    }
}

QVRenderEffect::Cells::iterator QVRenderEffect::findCell(const Renderable* object) {
    // An expired cell yields null, so a null `object` would match the first such cell.
    return std::find_if(mCells.begin(), mCells.end(),
                        [object](const QVRenderRenderCell& cell) { return cell.object.lock().get() == object; });
}

void QVRenderEffect::addRenderable(Renderable* object, bool clip, float x, float y) {
    // The hold is asked of the object itself, so it cannot get into two cells, not even in
    // different windows.
    if (object && !object->IsHeldByGui()) mCells.push_back({object->HoldByGui(), clip, {x, y}});
}

void QVRenderEffect::setRenderablePos(const Renderable* object, float x, float y) {
    if (const auto cell = findCell(object); cell != mCells.end()) cell->position = {x, y};
}

void QVRenderEffect::removeRenderable(const Renderable* object) {
    const auto cell = findCell(object);
    if (cell == mCells.end()) return;
    // Copied, because erase destroys the cell along with its pointer.
    const std::weak_ptr<Renderable> held = cell->object;
    mCells.erase(cell);
    Delete(held);
}

int QVRenderEffect::numOfRenderable() const {
    // Expired cells can linger until the next update, so the size of mCells may be too high.
    return static_cast<int>(std::count_if(mCells.begin(), mCells.end(),
                                          [](const QVRenderRenderCell& cell) { return !cell.object.expired(); }));
}

bool QVRenderEffect::update(float, Gui::Window& window) {
    Gui::RenderingContext context;
    window.getRenderingContext(context);
    // Relative to the context's offset: a window at (300, 200) with offset (100, 50) has its
    // corner at (200, 150), and a cell at (10, 5) then lands on (210, 155).
    const Gui::Vector2 corner = window.getUnclippedOuterRect().getPosition() - context.offset;

    // Must come before the loop, which dereferences each lock() without a check.
    std::erase_if(mCells, [](const QVRenderRenderCell& cell) { return cell.object.expired(); });
    for (QVRenderRenderCell& cell : mCells) {
        Renderable& object = *cell.object.lock();
        const Gui::Vector2 place = corner + cell.position;
        object.SetLocation({TruncateToInt(place.x), TruncateToInt(place.y)});
        SetAlpha(object, window.getEffectiveAlpha());
        // Before this a new object has no place or alpha from this window, so drawing skips it.
        cell.ready = true;
    }
    return true;
}

void QVRenderEffect::performPostRenderFunctions(const Gui::GeometryBuffer& buffer) {
    const Gui::System* gui = Gui::System::getSingletonPtr();
    if (!gui) return;
    // The objects are drawn by the engine's renderer, so the GUI's pass is closed for them and
    // reopened at the end.
    gui->getRenderer()->endRendering();

    Renderer& renderer = *GetEngine()->GetRenderer();
    const auto* deviceBuffer = dynamic_cast<const Gui::DeviceGeometryBuffer*>(&buffer);
    renderer.SetExtraTransform(deviceBuffer ? deviceBuffer->getMatrix() : nullptr);
    for (const QVRenderRenderCell& cell : mCells) {
        Renderable* object = cell.object.lock().get();
        if (!object || !cell.ready) continue;
        Fennibar::RSISetScissorRectEnable(cell.clip);
        if (cell.clip) Fennibar::RSISetScissorRect(mScissor.left, mScissor.top, mScissor.right, mScissor.bottom);
        object->Render(nullptr);
        // With the depth cleared, the next object is drawn over this one whatever their depths.
        renderer.ClearZ();
    }
    // Left in place, the window's matrix would also apply to what the engine draws later.
    renderer.SetExtraTransform(nullptr);

    gui->getRenderer()->beginRendering();
}

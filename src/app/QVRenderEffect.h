#pragma once

#include <memory>
#include <vector>

#include "gui/core/rendering/RenderEffect.h"
#include "gui/core/values/Geometry.h"
#include "render/IMRenderSystem.h"

namespace Zandrel {
class Renderable;
}

/// Draws sprites and effects in a GUI window, over its own geometry and with its transform and alpha. It owns them.
/// The window's geometry buffer owns it in turn once it is attached, though it may be deleted at any time.
/// Main thread only.
class QVRenderEffect final : public Gui::RenderEffect {
public:
    static QVRenderEffect* Create() { return new QVRenderEffect; }
    ~QVRenderEffect() override;

    /// The position is in pixels from the window's top-left corner; with `clip` the object is clipped like the window.
    /// It is drawn from the window's next update on. Null and an object that a window holds already are ignored.
    void addRenderable(Zandrel::Renderable* object, bool clip, float x, float y);
    void setRenderablePos(const Zandrel::Renderable* object, float x, float y);
    /// Deletes the object, if it is held here.
    void removeRenderable(const Zandrel::Renderable* object);
    int numOfRenderable() const;

    int getPassCount() const override { return 1; }
    void performPreRenderFunctions(int) override {}
    void performPostRenderFunctions(const Gui::GeometryBuffer& buffer) override;
    bool realiseGeometry(Gui::RenderingWindow&, Gui::GeometryBuffer&) override { return true; }
    bool update(float elapsed, Gui::Window& window) override;
    /// Also clips every clipped Live2D sprite held here.
    void setScissor(int left, int top, int right, int bottom) override;

private:
    struct QVRenderRenderCell {
        /// Expires when somebody else deletes the object.
        std::weak_ptr<Zandrel::Renderable> object;
        bool clip;
        Gui::Vector2 position;
        bool ready = false;
    };
    using Cells = std::vector<QVRenderRenderCell>;

    Cells::iterator findCell(const Zandrel::Renderable* object);

    Cells mCells;
    Fennibar::SPixelRect mScissor;
};

#pragma once

#include <utility>

namespace Gui {

class GeometryBuffer;
class RenderingWindow;
class Window;

/// Custom drawing attached to a geometry buffer, which owns it. Deleting it earlier detaches it.
class RenderEffect {
public:
    /// Owns one effect, or none. Scripts hand effects around freely, so an effect knows its holder.
    class Holder {
    public:
        Holder() = default;
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
        ~Holder() { reset(); }

        RenderEffect* get() const { return mEffect; }
        RenderEffect* operator->() const { return mEffect; }
        explicit operator bool() const { return mEffect != nullptr; }

        /// Takes the effect, from another holder if need be, and deletes the previous one.
        void reset(RenderEffect* effect = nullptr) {
            if (effect == mEffect) return;
            delete mEffect;
            if (!effect) return;
            effect->leaveHolder();
            effect->mHolder = this;
            mEffect = effect;
        }

    private:
        friend class RenderEffect;

        RenderEffect* mEffect = nullptr;
    };

    RenderEffect() = default;
    RenderEffect(const RenderEffect&) = delete;
    RenderEffect& operator=(const RenderEffect&) = delete;
    virtual ~RenderEffect() { leaveHolder(); }

    virtual int getPassCount() const = 0;
    virtual void performPreRenderFunctions(int pass) = 0;
    /// Runs after the buffer has drawn its own batches.
    virtual void performPostRenderFunctions(const GeometryBuffer& buffer) = 0;
    /// May fill a rendering window's geometry; answers whether the default quad is to be added.
    virtual bool realiseGeometry(RenderingWindow& window, GeometryBuffer& geometry) = 0;
    /// Once per time pulse of the window that draws with the buffer.
    virtual bool update(float elapsed, Window& window) = 0;
    /// The edges of the buffer's clip in target pixels, given before performPostRenderFunctions.
    virtual void setScissor(int left, int top, int right, int bottom) = 0;

private:
    void leaveHolder() {
        if (Holder* holder = std::exchange(mHolder, nullptr)) holder->mEffect = nullptr;
    }

    Holder* mHolder = nullptr;
};

}  // namespace Gui

#pragma once

#include <memory>
#include <vector>

#include "engine/geometry/Geometry.h"

namespace Zandrel {

class EngineBase;
class Renderable;

/// An object of the 2D engine that has an identity. Main thread only.
class GUObject {
public:
    explicit GUObject(EngineBase* engine) : mEngine(engine), mGuid(s_guidseed++) {}
    GUObject(const GUObject&) = delete;
    GUObject& operator=(const GUObject&) = delete;
    virtual ~GUObject() = default;

    unsigned GetGUID() const { return mGuid; }

    /// The id of the next object.
    static inline unsigned s_guidseed = 1;
    /// How many sprites and effects are alive; their constructors and destructors count.
    static inline unsigned s_spriteNum = 0;
    static inline unsigned s_effectNum = 0;
    /// Logs every effect update; the engine clears it after each frame.
    static inline bool s_effectLog = false;

protected:
    EngineBase* const mEngine;

private:
    unsigned mGuid;
};

/// What was drawn where during one frame, in drawing order, so that a touch can find it.
struct Canvas {
    struct Element {
        Renderable* drawable = nullptr;
        FRECT rect;  ///< In world pixels.
    };

    std::vector<Element> elements;
};

/// Whatever lies in the world's layers. A canvas may be null; the result says whether anything was drawn.
class Renderable : public GUObject {
public:
    using GUObject::GUObject;

    virtual bool Render(Canvas* canvas) = 0;
    /// As part of the layers that are sorted by depth.
    virtual bool RenderMid(Canvas* canvas) = 0;
    virtual void RenderBeforeMid() {}
    virtual void RenderSpriteOnly() {}

    virtual void SetLocation(const CPOINT&) {}
    /// The kind within its family. Sprites and effects number theirs apart, so the value does not tell the family.
    virtual int GetType() const { return -1; }

    /// For the GUI window that shows and owns the object. The pointer expires on release, and with the object.
    std::weak_ptr<Renderable> HoldByGui() { return mGuiHold = {std::make_shared<bool>(), this}; }
    void ReleaseFromGui() { mGuiHold.reset(); }
    bool IsHeldByGui() const { return mGuiHold != nullptr; }

private:
    std::shared_ptr<Renderable> mGuiHold;  ///< Does not own.
};

}  // namespace Zandrel

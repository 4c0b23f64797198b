#pragma once

#include "render/textures/IMTexture.h"

namespace Fennibar {

/// The pointer that a device draws by itself. OpenGL ES 2 has none: there every call that reaches the render system
/// asserts. Render thread only.
class MHardwareCursor final : public IMResource {
public:
    static MHardwareCursor* GetInstance();
    /// Deletes the instance; the next GetInstance makes a new one.
    void Release();

    /// Loads the image at once, even under strict asynchronous loading. Asserts unless it is RGBA8.
    bool SetCursorProperty(const MString& imagePath, uint32_t hotX, uint32_t hotY);
    bool SetCursorPosition(uint32_t x, uint32_t y);
    void ShowSursor(bool show);
    /// Whether the render system has to be told of each move, because the device cannot show this image by itself.
    /// False while the application's cursor switch is off.
    bool IsEmulate() const;
    /// The 3D application's cursor switch, which it keeps; null while there is no application.
    static void SetApplicationSwitch(const bool* on);

    void InitRSIRes() override;
    void ReleaseRSIRes() override {}
    bool IsDynamic() const override { return true; }
    MString GetDesc() const override { return "Hardware Cursor"; }

private:
    struct Point {
        uint32_t x = 0, y = 0;
    };

    MHardwareCursor() = default;

    static inline MHardwareCursor* mCursor = nullptr;

    Point mHotSpot;
    Point mPosition;
    MTexturePtr mImage;
    RSISurfacePtr mSurface;
};

}  // namespace Fennibar

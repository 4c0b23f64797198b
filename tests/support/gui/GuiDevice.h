#pragma once

#include "gui/core/system/System.h"
#include "gui/core/window/Window.h"
#include "gui/core/window/WindowManager.h"
#include "gui/resources/ResourceProvider.h"
#include "support/base/LogCapture.h"
#include "support/gui/GuiHarness.h"
#include "support/pfs/MountedRoot.h"
#include "support/render/HeadlessGL.h"

namespace Gui {

class DeviceRenderer;
class Image;

/// A window without a look that shows one image, stretched and tinted.
class PictureWindow : public Window {
public:
    static const String WidgetTypeName;
    using Window::Window;

    const Image* image = nullptr;
    colour tint{0xFFFFFFFF};

protected:
    void populateGeometryBuffer() override;
};

/// A System with all widget types and an empty sheet on the real renderer, a headless screen, and a file system that
/// has the repository's data/. For benchmarks; tests derive from GuiDeviceTest.
class GuiDevice : public WindowBuilder, public InputDriver {
public:
    explicit GuiDevice(int width = 320, int height = 240);
    ~GuiDevice();

    /// Clears the screen, renders a frame and reads it back.
    Frame Draw(Rgba background = kBlack);
    /// Loses the GL context and has the render system rebuild what it can.
    void ResetDevice() { mDevice.ResetDevice(); }

    /// The whole of a new picture file "/<name>.png", in an imageset of that name. Nothing is loaded yet.
    const Image& AddImage(const String& name, const Frame& pixels);
    PictureWindow* AddPicture(const Image& image, const Rect& area, argb_t tint = 0xFFFFFFFF, Window* parent = nullptr);

    MountedRoot mFiles{MountedRoot::kWithData};
    LogCapture mEngineLogs{Fennibar::ELogLevel::Warn};
    RenderDevice mDevice;
    NativeResourceProvider mProvider;
    DeviceRenderer& mRenderer;
    RecordingLogger mLog;  ///< Takes the place of the renderer's own.
    System& mSystem;
    WindowManager& mWindows;
};

}  // namespace Gui

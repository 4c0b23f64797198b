/*
 * Runs the GUI through the device renderer on a headless screen and reads the frames back as
 * pixels. The screen must exist before the renderer, and the renderer before the System; the
 * destructor takes them down in the reverse order.
 */
#include "support/gui/GuiDevice.h"

#include "gui/core/factories/WindowFactoryManager.h"
#include "gui/device/DeviceRenderer.h"
#include "gui/resources/ImagesetManager.h"
#include "render/RSI.h"

namespace Gui {

const String PictureWindow::WidgetTypeName("Test/Picture");

void PictureWindow::populateGeometryBuffer() {
    // The window's effective alpha is multiplied into the tint, so a faded parent can fade the
    // picture as well.
    ColourRect colours(tint);
    colours.modulateAlpha(getEffectiveAlpha());
    if (image) image->draw(getGeometryBuffer(), Rect(Vector2(), getPixelSize()), nullptr, colours);
}

GuiDevice::GuiDevice(int width, int height)
    : mDevice(width, height),
      mRenderer(DeviceRenderer::create()),
      mSystem(System::create(mRenderer, &mProvider)),
      mWindows(WindowManager::getSingleton()) {
    mRenderer.InitShader();
    SetUpSheet();
    WindowFactoryManager::addFactory<PictureWindow>();
}

// The System goes first, while the renderer and the provider it was given still exist. The
// renderer follows while mDevice is still there, as members are destroyed after this body.
GuiDevice::~GuiDevice() {
    DestroySystem();
    LiftAllFingers();
    DeviceRenderer::destroy(mRenderer);
}

Frame GuiDevice::Draw(Rgba background) {
    Fennibar::RSIClear(true, background.ToArgb(), true, 1.0f, false, 0);
    mSystem.renderGUI();
    return mDevice.ReadScreen();
}

const Image& GuiDevice::AddImage(const String& name, const Frame& pixels) {
    const String file = "/" + name + ".png";
    mFiles.Write(file.toUtf8(), pixels.EncodePng());
    const Rect whole(0, 0, static_cast<float>(pixels.Width()), static_cast<float>(pixels.Height()));
    return ImagesetManager::getSingleton().createFromImageFile(name, file).defineImage("whole", whole, {});
}

PictureWindow* GuiDevice::AddPicture(const Image& image, const Rect& area, argb_t tint, Window* parent) {
    auto* picture = Add<PictureWindow>(PictureWindow::WidgetTypeName, "", area, parent);
    // Only the pointer is kept, so the image's set must stay loaded for as long as the picture is
    // drawn.
    picture->image = &image;
    picture->tint = tint;
    return picture;
}

}  // namespace Gui

#include "support/render/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <stdexcept>

#include "base/thread/RenderThread.h"
#include "render/EngineSettings.h"
#include "render/RSI.h"
#include "render/materials/Material.h"
#include "render/postprocess/MPostProcessHelper.h"
#include "render/targets/MGlobalRenderTargetTextures.h"
#include "render/textures/MFileCaches.h"
#include "render/textures/MImageTextureManager.h"
#include "render/vertex/MVertexDeclaration.h"

using namespace Fennibar;

namespace {

void Require(bool succeeded, const char* step) {
    if (!succeeded)
        throw std::runtime_error(std::string(step) + " failed with EGL error " + std::to_string(eglGetError()));
}

/// Stays open until the process ends: closing it would unload the driver, which is slow to load.
EGLDisplay Display() {
    static const EGLDisplay display = [] {
        // Tests run side by side and draw little: rasteriser threads would only cost time.
        setenv("LP_NUM_THREADS", "0", 0);
        // Nor a thread that writes compiled shaders to disk, which may still be ending when the leak checker stops
        // every thread at exit.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        // Asked for version 2, the driver would give 3.2 and forgive what an old device does not.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        const EGLDisplay opened = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
        Require(eglInitialize(opened, nullptr, nullptr), "eglInitialize");
        return opened;
    }();
    return display;
}

EGLConfig ChooseConfig() {
    // clang-format off
    const EGLint wanted[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 8, EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    Require(eglChooseConfig(Display(), wanted, &config, 1, &count) && count == 1, "eglChooseConfig");
    return config;
}

void ForgetRenderState() {
    MaterialManager::GetInstance()->ReleaseAll();
    MImageTextureManager::GetInstance()->RemoveAll();
    MImageFileManager::GetInstance()->RemoveAll();
    MVertexDeclarationPool::GetInstance()->ReleaseRes();
    MGlobalRenderTargetTextures::GetInstance()->ReleaseAllRes();
    MPostProcessHelper::GetInstance()->Release();
    MEngineSettings::ReleaseAll();
    RSIExit();
    gSAppSettings = {};
    gSDeviceCaps = {};
    gHRSIThread = pthread_t{};
}

}  // namespace

HeadlessGL::HeadlessGL(int width, int height) : mWidth(width), mHeight(height) {
    CreateContext();
    RSIAdoptNewContext();
}

HeadlessGL::~HeadlessGL() {
    gHRSIThread = pthread_self();
    ForgetRenderState();
    DestroyContext();
}

void HeadlessGL::CreateContext() {
    const EGLConfig config = ChooseConfig();
    const EGLint size[] = {EGL_WIDTH, mWidth, EGL_HEIGHT, mHeight, EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    mSurface = eglCreatePbufferSurface(Display(), config, size);
    mContext = eglCreateContext(Display(), config, EGL_NO_CONTEXT, version);
    Require(mSurface && mContext && eglMakeCurrent(Display(), mSurface, mSurface, mContext), "creating the context");
}

void HeadlessGL::DestroyContext() {
    eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(Display(), mContext);
    eglDestroySurface(Display(), mSurface);
}

void HeadlessGL::LoseAndRecreateContext() {
    DestroyContext();
    CreateContext();
}

Frame HeadlessGL::ReadScreen() const {
    Fennibar::RSISubmitHeldWork();  // into the target that they were drawn for
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Frame screen = Frame::ReadBack(mWidth, mHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return screen;
}

unsigned HeadlessGL::TakeError() {
    return glGetError();
}

RenderDevice::RenderDevice(int width, int height) : HeadlessGL(width, height) {
    gSAppSettings.mRenderSystemType = RST_OpenGLES2;
    RSIInit();
}

void RenderDevice::ResetDevice() {
    LoseAndRecreateContext();
    RSIAdoptNewContext();
    RSIRestartDevice();
}

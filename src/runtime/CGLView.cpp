/*
 * Turns the platform's touches, gestures and keys into engine input. Touch and gesture positions
 * are first multiplied by the main screen scale; touches then go on as arrays, while SendGesture
 * packs each gesture into one message. Zoom and rotation arrive as running values, so the view
 * remembers the last one and sends the change since then. The shared view leaves presenting to the
 * Java half.
 */
#include "runtime/CGLView.h"

#include "base/log/MLogManager.h"
#include "platform/java/Activity.h"
#include "runtime/Engine.h"

using namespace Fennibar;

namespace Zandrel {
namespace {

constexpr size_t kMaxViewNameLength = 50;
// Sent with clicks and slides, which have no phases.
constexpr int kNoGestureState = -1;
constexpr int kGestureBegan = 1;
constexpr float kMinZoomScale = 0.001f;

// Points must already be scaled; this only packs them.
void SendGesture(QVMESSAGE type, int state, FPOINT first, FPOINT second = {}, float value = 0) {
    QVGestureParam gesture{type, state, first.x, first.y, second.x, second.y, value};
    Engine::GetInstance().OnGestureMessage(gesture);
}

}  // namespace

void CGLViewProtocol::setViewName(const char* name) {
    // substr stops at the end of a shorter name, and the string keeps its own copy.
    if (name && *name) mViewName = std::string_view(name).substr(0, kMaxViewNameLength);
}

/// False for an empty batch.
bool CGLViewProtocol::ScaleTouches(int count, float* xs, float* ys) {
    // Since this writes in place, a batch must pass through once only: at a scale of 2, x = 10
    // becomes 20, and a second pass would make it 40.
    const float scale = getMainScreenScale();
    for (int i = 0; i < count; ++i) {
        xs[i] *= scale;
        ys[i] *= scale;
    }
    return count > 0;
}

void CGLViewProtocol::handleTouchesBegin(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    if (ScaleTouches(count, xs, ys)) Engine::GetInstance().handleTouchesBegin(count, ids, xs, ys, times, forces);
}

void CGLViewProtocol::handleTouchesMove(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    if (ScaleTouches(count, xs, ys)) Engine::GetInstance().handleTouchesMove(count, ids, xs, ys, times, forces);
}

void CGLViewProtocol::handleTouchesEnd(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    if (ScaleTouches(count, xs, ys)) Engine::GetInstance().handleTouchesEnd(count, ids, xs, ys, times, forces);
}

void CGLViewProtocol::handleTouchesCancel(int count, long* ids, float* xs, float* ys, double* times, float* forces) {
    if (ScaleTouches(count, xs, ys)) Engine::GetInstance().handleTouchesCancel(count, ids, xs, ys, times, forces);
}

void CGLViewProtocol::handleLongPress(int count, float* xs, float* ys, int state) {
    // Only the first finger is reported, and the count must be checked before its coordinates are
    // read.
    if (count > 0) SendGesture(QVM_LONGPRESS, state, FPOINT(xs[0], ys[0]) * getMainScreenScale());
}

void CGLViewProtocol::handleClick(float x, float y) {
    SendGesture(QVM_CLICK, kNoGestureState, FPOINT(x, y) * getMainScreenScale());
}

void CGLViewProtocol::handleDoubleClick(float x, float y) {
    SendGesture(QVM_DOUBLECLICK, kNoGestureState, FPOINT(x, y) * getMainScreenScale());
}

void CGLViewProtocol::handleSlide(float x1, float y1, float x2, float y2) {
    SendGesture(QVM_SLIDE, kNoGestureState, FPOINT(x1, y1) * getMainScreenScale(),
                FPOINT(x2, y2) * getMainScreenScale());
}

void CGLViewProtocol::handleDrag(int state, float x1, float y1, float x2, float y2) {
    SendGesture(QVM_DRAG, state, FPOINT(x1, y1) * getMainScreenScale(), FPOINT(x2, y2) * getMainScreenScale());
}

void CGLViewProtocol::handleZoom(int state, float scale, float x, float y) {
    // A scale that is let through becomes the next step's divisor, so zero must not be stored.
    if (scale < kMinZoomScale) return;
    const float previous = state == kGestureBegan ? 1.0f : mLastZoomScale;
    // The second pair holds two zoom scales, not a point, and so is not multiplied by the screen
    // scale. Going from 1.5 to 1.8 sends {1.5, 1.8} and a step of 1.2; a gesture that begins is
    // measured against 1.
    SendGesture(QVM_ZOOM, state, FPOINT(x, y) * getMainScreenScale(), {previous, scale}, scale / previous);
    mLastZoomScale = scale;
}

void CGLViewProtocol::handleRotation(int state, float angle, float x, float y) {
    // The first event is its own baseline and sends 0; going from 30 to 45 then sends 15.
    const float previous = state == kGestureBegan ? angle : mLastRotationAngle;
    SendGesture(QVM_ROTATION, state, FPOINT(x, y) * getMainScreenScale(), {}, angle - previous);
    mLastRotationAngle = angle;
}

void CGLViewProtocol::handleKeyDown(int key) {
    MLogManager::Log(nullptr, ELogLevel::Warn, "handleKeyDown\n");
    Engine::GetInstance().handleKeyDown(key);
}

bool CGLViewProtocol::shouldResignFirstResponder() {
    return Engine::GetInstance().shouldResignFirstResponder();
}

CGLView* CGLView::sharedOpenGLView() {
    static CGLView view;
    return &view;
}

void CGLView::end() {
    terminateProcessJNI();
}

bool CGLView::isOpenGLReady() {
    // The size starts at 0 by 0, so this stays false until setFrameSize has given both sides a
    // value.
    const CSize size = getFrameSize();
    return size.width != 0 && size.height != 0;
}

void CGLView::setIMEKeyboardState(bool open) {
    setKeyboardStateJNI(open);
}

}  // namespace Zandrel

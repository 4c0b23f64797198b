/*
 * Divides a window into areas by a grid of cells and reacts to the area under the pointer.
 * AreaButton maps a point to an area id and builds the event name for it; both other classes start
 * from that id. IrregularButton keeps a hovered area and a pressed flag, and each change of them
 * rebuilds its list of overlay images. IrregularFigure turns a press into a timed rotation, which
 * updateSelf advances and GetAngle reports.
 */
#include "gui/widgets/buttons/IrregularButton.h"

#include <cmath>
#include <utility>

#include "engine/geometry/Geometry.h"
#include "gui/core/properties/PropertyTable.h"

namespace Gui {
namespace {

constexpr float kCellPixels = 5.0f;
constexpr int kSectors = 7;
constexpr float kSectorDegrees = 360.0f / kSectors;
constexpr float kDegreesPerSecond = 160.0f;

const PropertyTable<IrregularButton> kProperties{
    {"ImageSetName", "CartoonBtn", &IrregularButton::GetImageSetName, &IrregularButton::SetImageSetName},
    {"ImageName", "", &IrregularButton::GetImageName, &IrregularButton::SetImageName},
};

}  // namespace

// ---- AreaButton ----

bool AreaButton::testClassName_impl(const String& className) const {
    return className == mClassName || Window::testClassName_impl(className);
}

void AreaButton::SetAreaInf(int columns, int /*rows*/, const Fennibar::CMap<int, int>& cells) {
    mColumns = columns;
    mCells = cells;
}

// With 10 columns, a point 23 pixels right and 12 down from the window's corner lies in column 4
// of row 2, so cell 24 is looked up. A cell without an entry belongs to no area.
int AreaButton::GetAreaIDByScreenPos(const Vector2& point) const {
    const Vector2 local = point - getUnclippedOuterRect().getPosition();
    const int64_t row = Zandrel::TruncateToInt(local.y / kCellPixels);
    const int64_t cell = row * mColumns + Zandrel::TruncateToInt(local.x / kCellPixels);
    // The cell number is worked out in 64 bits, so a far-off point cannot overflow it; one that
    // does not fit the map's int key counts as no area.
    const auto found = std::in_range<int>(cell) ? mCells.find(static_cast<int>(cell)) : mCells.end();
    return found == mCells.end() ? 0 : found->second;
}

String AreaButton::getAreaClickEventName(int area) const {
    return mClassName + "Clicked" + PropertyHelper::intToString(area);
}

void AreaButton::subscribeAreaClickEvent(int area, SubscriberSlot subscriber) {
    const String event = getAreaClickEventName(area);
    removeEvent(event);
    subscribeEvent(event, std::move(subscriber));
}

// ---- IrregularButton ----

const String IrregularButton::WidgetTypeName("Gui/IrregularButton");
const String IrregularButton::EventNamespace("IrregularButton");

IrregularButton::IrregularButton(const String& type, const String& name) : AreaButton(type, name, EventNamespace) {
    addProperties(kProperties);
}

void IrregularButton::SetImageSetName(const String& name) {
    mImagesetName = name;
    UpdataState();
}

void IrregularButton::SetImageName(const String& name) {
    mImageName = name;
    UpdataState();
}

void IrregularButton::SetAreaInf(int columns, int rows, const Fennibar::CMap<int, int>& cells) {
    AreaButton::SetAreaInf(columns, rows, cells);
    for (const auto& [cell, area] : cells) {
        // Id 0 means "no area", so such cells get no enabled state and no overlay.
        if (area > 0) mAreaEnabled[area] = true;
    }
    UpdataState();
}

void IrregularButton::SetAreaEnableState(int area, bool enabled) {
    mAreaEnabled[area] = enabled;
    UpdataState();
}

bool IrregularButton::isAreaEnable(int area) const {
    const auto found = mAreaEnabled.find(area);
    return found != mAreaEnabled.end() && found->second;
}

const char* IrregularButton::getStateWord(int area) const {
    if (!isAreaEnable(area)) return "Disable";
    // With the pointer over no area mHoverArea is 0, and no area may then count as hovered.
    if (mHoverArea <= 0 || mHoverArea != area) return "Normal";
    return mPressed ? "Pushed" : "Hover";
}

// Must follow every change to the names, the enabled areas or the pointer state, since the
// overlays are stored and not looked up when drawn. Image name "Map" with area 3 hovered gives
// "MapArea3Hover"; an overlay that is not found is left out.
void IrregularButton::UpdataState() {
    mAreaImages.clear();
    invalidate();
    if (mImagesetName.empty() || mImageName.empty()) return;
    for (const auto& [area, enabled] : mAreaEnabled) {
        const String name = mImageName + "Area" + PropertyHelper::intToString(area) + getStateWord(area);
        if (const Image* image = ImageRef::find(mImagesetName, name)) mAreaImages.emplace_back(image);
    }
}

void IrregularButton::setPointerState(int hoverArea, bool pressed) {
    mHoverArea = hoverArea;
    mPressed = pressed;
    UpdataState();
}

void IrregularButton::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    // Moves within one area change nothing, which spares the lookups and keeps a press alive.
    // Crossing into another area ends the pressed look.
    if (const int area = GetAreaIDByScreenPos(e.position); area != mHoverArea) setPointerState(area, false);
    ++e.handled;
}

void IrregularButton::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (e.button != LeftButton) return;
    if (const int area = GetAreaIDByScreenPos(e.position); area > 0) {
        // A press on a disabled area leaves without an event and without being marked as handled.
        if (!isAreaEnable(area)) return;
        // A finger lands without having hovered.
        setPointerState(area, true);
        fireAreaClick(area, e);
    }
    ++e.handled;
}

void IrregularButton::onMouseButtonUp(MouseEventArgs& e) {
    // Releases the capture; its loss comes back through onCaptureLost to resetHover, which clears
    // mPressed.
    AreaButton::onMouseButtonUp(e);
    // Still pressed only if it had no capture to lose.
    if (e.button == LeftButton && mPressed) resetHover(false);
}

// ---- IrregularFigure ----

const String IrregularFigure::WidgetTypeName("Gui/IrregularFigure");
const String IrregularFigure::EventNamespace("IrregularFigure");

void IrregularFigure::SetBackImage(const Image* image) {
    if (std::exchange(mBackImage, image) != image) invalidate();
}

void IrregularFigure::SetHoverImageName(const String& imageset, const String& image) {
    mHoverImageset = imageset;
    mHoverImage = image;
}

const Image* IrregularFigure::getHoverImage() const {
    return mHoverArea > 0 ? ImageRef::find(mHoverImageset, mHoverImage) : nullptr;
}

bool IrregularFigure::SetRotationTarget(int area) {
    // A turn under way cannot be redirected, so mTargetArea stays fixed until updateSelf ends it.
    if (mRotating || area <= 0) return false;
    mTargetArea = area;
    mRotating = true;
    return true;
}

float IrregularFigure::GetAngleByClickAreaID(int area) const {
    if (area >= kSectors) return 0;
    // Areas 1 to 3 turn forwards and 4 to 6 backwards: area 2 gives about 102.9 degrees, area 5
    // gives (5 - 7) * 51.43, about -102.9.
    const bool forwards = area >= 1 && area <= kSectors / 2;
    return (static_cast<float>(area) - (forwards ? 0.0f : kSectors)) * kSectorDegrees;
}

float IrregularFigure::GetAngle() const {
    // At rest mRotationSeconds is 0, so the last target has no effect and the resting angle comes
    // out.
    const float turned = kDegreesPerSecond * mRotationSeconds;
    return GetAngleByClickAreaID(mTargetArea) > 0 ? mRestingAngle + turned : mRestingAngle - turned;
}

void IrregularFigure::updateSelf(float elapsed) {
    if (mRotating) {
        mRotationSeconds += elapsed;
        const float angle = GetAngleByClickAreaID(mTargetArea);
        if (mRotationSeconds > std::abs(angle) / kDegreesPerSecond) {
            mRotating = false;
            mRotationSeconds = 0;
            // Adds the exact angle, not the time-based one, so a late frame leaves no overshoot to
            // pile up. Area 2 takes about 0.64 s at 160 degrees a second.
            mRestingAngle += angle;
        }
    }
    Window::updateSelf(elapsed);
}

void IrregularFigure::onMouseMove(MouseEventArgs& e) {
    Window::onMouseMove(e);
    const int area = GetAreaIDByScreenPos(e.position);
    if (std::exchange(mHoverArea, area) != area) invalidate();
    ++e.handled;
}

void IrregularFigure::onMouseButtonDown(MouseEventArgs& e) {
    Window::onMouseButtonDown(e);
    if (mRotating || e.button != LeftButton) return;
    if (const int area = GetAreaIDByScreenPos(e.position); SetRotationTarget(area)) fireAreaClick(area, e);
    ++e.handled;
}

}  // namespace Gui

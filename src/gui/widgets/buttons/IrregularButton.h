#pragma once

#include <vector>

#include "base/containers/CMap.h"
#include "gui/resources/ImageRef.h"
#include "gui/widgets/buttons/PictureButton.h"

namespace Gui {

/// A window of several clickable areas of any shape, each a set of cells of 5 x 5 pixels. Area ids are above 0.
/// Pressing area 3 fires "<class name>Clicked3" with the MouseEventArgs of the press.
class AreaButton : public PictureButton {
public:
    /// `cells` gives the area of the cell `row * columns + column`.
    virtual void SetAreaInf(int columns, int rows, const Fennibar::CMap<int, int>& cells);
    /// 0 for none.
    int GetAreaIDByScreenPos(const Vector2& point) const;
    /// Replaces the area's earlier subscribers.
    void subscribeAreaClickEvent(int area, SubscriberSlot subscriber);
    String getAreaClickEventName(int area) const;

protected:
    AreaButton(const String& type, const String& name, const String& className)
        : PictureButton(type, name), mClassName(className) {}

    bool testClassName_impl(const String& className) const override;
    void fireAreaClick(int area, MouseEventArgs& e) { fireEvent(getAreaClickEventName(area), e, mClassName); }

    int mHoverArea = 0;

private:
    const String mClassName;
    int mColumns = 0;
    Fennibar::CMap<int, int> mCells;
};

/// Shows one full-size overlay for each area: the image "<image name>Area<id><state>", where the state is "Normal",
/// "Hover", "Pushed" or "Disable".
class IrregularButton : public AreaButton {
public:
    static const String WidgetTypeName, EventNamespace;

    IrregularButton(const String& type, const String& name);

    const String& GetImageSetName() const { return mImagesetName; }
    void SetImageSetName(const String& name);
    const String& GetImageName() const { return mImageName; }
    void SetImageName(const String& name);

    /// Enables the areas that it names; those of earlier calls stay as they are.
    void SetAreaInf(int columns, int rows, const Fennibar::CMap<int, int>& cells) override;
    void SetAreaEnableState(int area, bool enabled);
    bool isAreaEnable(int area) const;

    /// Looks the overlays up again.
    void UpdataState();
    /// Those that exist, by ascending area.
    const std::vector<ImageRef>& getAreaImages() const { return mAreaImages; }

    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;
    void onMouseButtonUp(MouseEventArgs& e) override;

protected:
    void resetHover(bool /*entered*/) override { setPointerState(0, false); }

private:
    void setPointerState(int hoverArea, bool pressed);
    const char* getStateWord(int area) const;

    String mImagesetName;
    String mImageName;
    Fennibar::CMap<int, bool> mAreaEnabled;
    std::vector<ImageRef> mAreaImages;
    bool mPressed = false;
};

/// A wheel of seven sectors that turns, the shorter way round, by the angle of the sector that is pressed. It only
/// keeps the angle: to show it, give GetAngle to the window's rotation.
class IrregularFigure : public AreaButton {
public:
    static const String WidgetTypeName, EventNamespace;

    IrregularFigure(const String& type, const String& name) : AreaButton(type, name, EventNamespace) {}

    const Image* getBackImage() const { return mBackImage; }
    void SetBackImage(const Image* image);
    /// The image that lies over the back while the pointer is over an area.
    void SetHoverImageName(const String& imageset, const String& image);
    const Image* getHoverImage() const;

    /// Starts a turn as a press would, without the event. False while turning and for an area below 1.
    bool SetRotationTarget(int area);
    bool isRotating() const { return mRotating; }
    /// Degrees.
    float GetAngleByClickAreaID(int area) const;
    /// The sum of all turns so far, the present one as far as it has come.
    float GetAngle() const;

    void onMouseMove(MouseEventArgs& e) override;
    void onMouseButtonDown(MouseEventArgs& e) override;

protected:
    void updateSelf(float elapsed) override;
    void resetHover(bool /*entered*/) override { mHoverArea = 0; }

private:
    ImageRef mBackImage;
    String mHoverImageset;
    String mHoverImage;
    int mTargetArea = 0;
    bool mRotating = false;
    float mRestingAngle = 0;
    float mRotationSeconds = 0;
};

}  // namespace Gui

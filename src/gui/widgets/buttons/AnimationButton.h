#pragma once

#include "gui/resources/ImageRef.h"
#include "gui/widgets/buttons/PictureButton.h"

namespace Gui {

/// A button that cycles through the images "<image name>1", "<image name>2" ... of an imageset.
class AnimationButton : public PictureButton {
public:
    static const String WidgetTypeName, EventNamespace;
    /// With the MouseEventArgs of the press.
    static const String EventAnimationButtonClicked;

    AnimationButton(const String& type, const String& name);

    const String& GetImageSetName() const { return mImagesetName; }
    void SetImageSetName(const String& name);
    const String& GetImageName() const { return mImageName; }
    /// Ignored unless the imageset has the first frame, so name the imageset first.
    void SetImageName(const String& name);
    int GetTotalFrame() const { return mTotalFrames; }
    void SetTotalFrame(int count) { mTotalFrames = count; }
    /// Cycles a second; at 0 or less the first frame stays.
    int GetAnimationSpeed() const { return mSpeed; }
    void SetAnimationSpeed(int speed) { mSpeed = speed; }

    /// From 1.
    int GetCurFrame() const;
    /// The first frame while hovering, else the current one; null when it is not defined.
    const Image* getShownImage() const;
    bool isHovering() const { return mHovering; }

    void onMouseButtonDown(MouseEventArgs& e) override;

protected:
    void updateSelf(float elapsed) override;
    void resetHover(bool entered) override { mHovering = entered; }
    bool testClassName_impl(const String& className) const override;

private:
    String mImagesetName{"CartoonBtn"};
    String mImageName;
    ImageRef mFirstFrame;
    int mSpeed = 6;
    int mTotalFrames = 2;
    float mElapsed = 0;
    bool mHovering = false;
};

}  // namespace Gui

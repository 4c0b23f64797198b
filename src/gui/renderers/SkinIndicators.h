#pragma once

/// Two indicators of a position that draw from their properties instead of a look. They take no input: scripts set
/// them.

#include "gui/core/window/WindowRenderer.h"
#include "gui/resources/ImageRef.h"

namespace Gui {

/// A centred row of dots, one for each page, a dot's width apart. All have the size of the unselected image.
class SkinPagePoint : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinPagePoint(const String& type);

    void render() override;

    const Image* getUnselectedPointImage() const { return mUnselectedImage; }
    void setUnselectedPointImage(const Image* image);
    const Image* getSelectedPointImage() const { return mSelectedImage; }
    void setSelectedPointImage(const Image* image);
    int getTotalPoint() const { return mTotal; }
    void setTotalPoint(int total);
    /// Counted from 1.
    int getSelectPoint() const { return mSelected; }
    void setSelectPoint(int point);

private:
    ImageRef mUnselectedImage;
    ImageRef mSelectedImage;
    int mTotal = 4;
    int mSelected = 1;
};

/// A block that shows which part of a longer content is in view. It shrinks while the content is pulled past an end.
class SkinTableScrollBar : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinTableScrollBar(const String& type);

    void render() override;

    float getTotalLength() const { return mTotalLength; }
    void setTotalLength(float length);
    float getVisibleLength() const { return mVisibleLength; }
    void setVisibleLength(float length);
    float getVisibleOffset() const { return mVisibleOffset; }
    void setVisibleOffset(float offset);
    const Image* getBlockImage() const { return mBlockImage; }
    void setBlockImage(const Image* image);
    bool getIsVertical() const { return mVertical; }
    void setIsVertical(bool vertical);

private:
    float mTotalLength = 1;
    float mVisibleLength = 1;
    float mVisibleOffset = 0;
    ImageRef mBlockImage;
    bool mVertical = true;
};

}  // namespace Gui

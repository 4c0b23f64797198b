#pragma once

#include "gui/widgets/lists/ListHeader.h"
#include "gui/widgets/lists/Listbox.h"
#include "gui/widgets/lists/MultiColumnList.h"

namespace Gui {

/// Draws a list box's state and then each item that shows in the area "ItemRenderingArea" or "ItemRenderArea", or
/// their variants for the visible bars, such as "ItemRenderingAreaVScroll".
class SkinListbox : public ListboxWindowRenderer {
public:
    static const String TypeName;

    explicit SkinListbox(const String& type) : ListboxWindowRenderer(type) {}

    void render() override;
    Rect getListRenderArea() const override;
};

/// Draws a multi-column list's state and the items of the rows that show in "ItemRenderingArea", or in its variant for
/// a visible bar, such as "ItemRenderingAreaVScroll".
class SkinMultiColumnList : public MultiColumnListWindowRenderer {
public:
    static const String TypeName;

    explicit SkinMultiColumnList(const String& type) : MultiColumnListWindowRenderer(type) {}

    void render() override;
    Rect getListRenderArea() const override;
};

/// Draws a header's state and makes its segments, of the window type that the property "SegmentWidgetType" names.
class SkinListHeader : public ListHeaderWindowRenderer {
public:
    static const String TypeName;

    explicit SkinListHeader(const String& type);

    void render() override;
    /// Throws InvalidRequestException while the type is empty, or is no segment.
    ListHeaderSegment* createNewSegment(const String& name) const override;
    void destroyListSegment(ListHeaderSegment& segment) const override;
    const String& getSegmentWidgetType() const { return mSegmentType; }
    void setSegmentWidgetType(const String& type) { mSegmentType = type; }

private:
    String mSegmentType;
};

/// Draws a segment's state, then its sort arrow.
class SkinListHeaderSegment : public WindowRenderer {
public:
    static const String TypeName;

    explicit SkinListHeaderSegment(const String& type) : WindowRenderer(type) {}

    void render() override;
};

}  // namespace Gui

#pragma once

#include "gui/core/xml/XMLHandler.h"

namespace Gui {

class SpecialTreeItem;

/// Reads a special-tree item's component row: a root "content" holding "T" texts, "I" images and "G" go-to links,
/// each added to the item as it is read. Lives for one call, on the main thread.
class SpecialTreeItem_xmlHandler : public XMLHandler {
public:
    static const String ContentElement, TextElement, ImageElement, GoToElement;
    static const String TextAttribute, ColourAttribute, FontAttribute, TextColourAttribute, ImagesetAttribute;
    static const String ImageAttribute, IdAttribute, MapAttribute, XAttribute, YAttribute, NpcIdAttribute;
    static const String CoachmanAttribute, GoToAttribute;

    /// An empty `markup` parses nothing.
    SpecialTreeItem_xmlHandler(const String& markup, SpecialTreeItem* item);
    /// Without an item, which refuses every element.
    SpecialTreeItem_xmlHandler(const String& filename, const String& resourceGroup);

    /// Throws InvalidRequestException without an item.
    SpecialTreeItem& getObject() const;

    void elementStart(const String& element, const XMLAttributes& attributes) override;

private:
    SpecialTreeItem* mItem = nullptr;
};

}  // namespace Gui

#pragma once

#include <vector>

#include "gui/core/xml/XMLHandler.h"

namespace Gui {

class RichEditbox;
class RichEditboxTextComponent;

/// Reads a RichEditbox's markup: a root "content" holding one element per component. Every component read goes to
/// the box's refresh list as it is read; the box lays them out on its Refresh. Lives for one call, on the main
/// thread.
class RichEditbox_xmlHandler : public XMLHandler {
public:
    static const String ContentElement, TextElement, ImageElement, ButtonImageElement, BreakElement, LinkElement;
    static const String GoToElement, EmotionElement, TipsElement, NameElement, FamilyElement, HttpElement;

    /// The range of one text component in the joined text that the word filter sees.
    struct TextCpnInf {
        int start = 0;
        int end = -1;
    };

    /// An empty `markup` parses nothing. With `check` the texts read are kept for CheckShied.
    RichEditbox_xmlHandler(const String& markup, RichEditbox* box, bool check);
    /// Without a box, which refuses every element.
    RichEditbox_xmlHandler(const String& filename, const String& resourceGroup);

    /// Runs the application's word filter over the texts read, and gives each text its part of the result.
    void CheckShied();
    RichEditbox& getObject() const;

    void elementStart(const String& element, const XMLAttributes& attributes) override;

private:
    RichEditbox* mBox = nullptr;
    bool mCheck = false;
    std::vector<RichEditboxTextComponent*> mTexts;
};

}  // namespace Gui

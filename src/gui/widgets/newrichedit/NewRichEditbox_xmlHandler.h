#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "gui/core/xml/XMLHandler.h"
#include "gui/widgets/newrichedit/NewRichEditboxComponents.h"

namespace Gui {

/// Reads a NewRichEditbox's markup into components: a root "content" holding one empty element per component or run
/// ("T", "L", "G", "I", "E", "B"). It parses the whole string at once through the System's XML parser, which logs
/// malformed markup and ends the parse there. Lives for one call, on the main thread.
class NewRichEditbox_xmlHandler : public XMLHandler {
public:
    static const String ContentElement, TextElement, ImageElement, BreakElement, TextLinkElement, EmotionElement;
    static const String GoToLinkElement;
    /// Markup deeper than this is refused whole: the box's markup is flat, wrapped at most twice.
    static constexpr int kMaxDepth = 8;

    /// An empty `markup` parses nothing. Once the components built would cover more than `maxSize` index positions
    /// it stops building and refuses them all (isOverSize). An unknown font or imageset name throws the manager's
    /// UnknownObjectException, and nothing of that parse is delivered.
    explicit NewRichEditbox_xmlHandler(const String& markup, size_t maxSize = SIZE_MAX);

    /// What was built, in document order, handed over to the caller.
    std::vector<std::unique_ptr<NewRichEditboxComponent>> collect() { return std::move(mComponents); }
    /// Whether the markup held more than the size limit allowed.
    bool isOverSize() const { return mOverSize; }

    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;

private:
    void build(const String& element, const XMLAttributes& attributes);
    void readText(const XMLAttributes& attributes);
    void add(std::unique_ptr<NewRichEditboxComponent> component);
    /// Drops everything built so far, and all that follows.
    void refuse();

    std::vector<std::unique_ptr<NewRichEditboxComponent>> mComponents;
    size_t mMaxSize;
    size_t mSize = 0;
    int mDepth = 0;
    bool mRefused = false;
    bool mOverSize = false;
    std::exception_ptr mFailure;
};

}  // namespace Gui

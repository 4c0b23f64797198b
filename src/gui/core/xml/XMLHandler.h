#pragma once

#include <memory>

#include "gui/core/text/String.h"

namespace Gui {

class XMLAttributes;

/// Receives a document from the XMLParser as events in document order. Throwing ends the parse.
class XMLHandler {
public:
    virtual ~XMLHandler() = default;

    virtual void elementStart(const String& /*element*/, const XMLAttributes& /*attributes*/) {}
    virtual void elementEnd(const String& /*element*/) {}
    /// Never empty.
    virtual void text(const String& /*text*/) {}
};

/// A handler that leaves nested sections to handlers of their own: one that it chains gets every start and end
/// (but no text) until it is completed, and is then deleted.
class ChainedXMLHandler : public XMLHandler {
public:
    void elementStart(const String& element, const XMLAttributes& attributes) override;
    void elementEnd(const String& element) override;

    bool completed() const { return mCompleted; }

protected:
    /// The events that no chained handler takes.
    virtual void elementStartLocal(const String& element, const XMLAttributes& attributes) = 0;
    virtual void elementEndLocal(const String& element) = 0;

    void chain(std::unique_ptr<ChainedXMLHandler> handler) { mChained = std::move(handler); }
    void cleanupChainedHandler() { mChained.reset(); }
    /// Says that this handler's section is over. Called from the constructor, it still gets one event: the end of
    /// its empty element.
    void setCompleted() { mCompleted = true; }

private:
    std::unique_ptr<ChainedXMLHandler> mChained;
    bool mCompleted = false;
};

}  // namespace Gui

#pragma once

#include "base/containers/MHashMap.h"
#include "base/memory/MResBuffer.h"
#include "base/text/MString.h"

namespace XMLIO {
class CINode;
}

namespace Fennibar {

using MSAXAttributes = MHashMap<MString, MString>;

/// Receives the events of a document that MSAXReader walks.
class ISAXContentHandler {
public:
    virtual ~ISAXContentHandler() = default;

    virtual void StartElement(const MString& name, const MSAXAttributes& attributes) = 0;
    virtual void EndElement(const MString& name) = 0;
    virtual void Characters(const MString& text) = 0;

    // The callbacks of a streaming C parser. MSAXReader never calls them, and they do nothing.
    virtual void RawStartElement(void* /*userData*/, const char* /*name*/, const char** /*attributes*/) {}
    virtual void RawEndElement(void* /*userData*/, const char* /*name*/) {}
    virtual void RawCharacters(void* /*userData*/, const char* /*text*/, int /*length*/) {}
};

/// Turns an XML document into start, end and text events for a handler, by walking the tree that the XML reader
/// builds. The root element and its attributes give no event: events start at the root's children. One thread uses a
/// reader at a time; the handler is not owned.
class MSAXReader {
public:
    /// Walks the document in the buffer. False, and no event, when it is not well-formed XML. Asserts for an empty
    /// buffer and for a null handler.
    bool Process(MSafeRefCountPtr<IMResBuffer> buffer, ISAXContentHandler* handler);
    /// Reads a file of the native file system (not the packs), then walks it. Asserts with "xml cannot open %s\n" when
    /// the file does not open.
    bool Process(const MString& path, ISAXContentHandler* handler);
    /// Sends the events of the node's children, in document order: an element gives its start (with its attributes),
    /// its children's events and its end; a text gives its characters; anything else nothing. Asserts for an empty
    /// node.
    bool ProcessNode(XMLIO::CINode* node);

private:
    ISAXContentHandler* mHandler = nullptr;
};

}  // namespace Fennibar

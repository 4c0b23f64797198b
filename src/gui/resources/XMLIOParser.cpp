#include "gui/resources/XMLIOParser.h"

#include "gui/core/support/Exceptions.h"
#include "gui/core/support/Logger.h"
#include "gui/core/system/System.h"
#include "gui/core/xml/XMLAttributes.h"
#include "gui/core/xml/XMLHandler.h"
#include "gui/resources/ResourceProvider.h"
#include "pfs/FileSystemManager.h"
#include "pfs/XBuffer.h"
#include "xml/CFileReader.h"
#include "xml/Types.h"

namespace Gui {
namespace {

/// What open() answers for a file that is not there, beside the reader's own results.
constexpr int kNoSuchFile = -1000;

/// One parse: an open document and the handler that it feeds.
class XMLIOParserDocument : public XMLIO::CFileReader {
public:
    explicit XMLIOParserDocument(XMLHandler& handler) : mHandler(handler) {}

    void parseFile(const String& filename, const String& resourceGroup) {
        const auto failure = [&](const char* step) {
            return FileIOException(String("XMLIOParser: an error occurred while ") + step + " the XML document '" +
                                   filename + "' - check it for potential errors!.");
        };
        if (const int result = open(filename, resourceGroup); result != XMLIO::kOk) {
            logError(String("XMLIOParser: '") + filename + "' " + describeFailure(result));
            throw failure("opening");
        }
        if (!processRoot()) {
            logError(String("XMLIOParser: '") + filename + "' holds no element");
            throw failure("parsing");
        }
    }

    void parseContent(const String& content) {
        if (OpenString(content.toUtf8()) != XMLIO::kOk) {
            if (!GetFailure().empty()) logError("XMLIOParser: the XML text does not parse: " + String(GetFailure()));
            throw FileIOException("XMLIOParser: an error occurred while parsing the XML document " + content);
        }
        processRoot();
    }

private:
    static std::string describeFailure(int result) {
        switch (result) {
            case XMLIO::kFailed:
                return "is empty or not well-formed XML, or nests deeper than " + std::to_string(XMLIO::kMaxDepth) +
                       " elements";
            case XMLIO::kTooShort: return "is empty, or too short for a document";
            case XMLIO::kBadOctets: return "is a damaged octet document";
            case kNoSuchFile: return "does not exist: no file has that name";
            default: return "cannot be read (" + std::to_string(result) + ")";
        }
    }

    int open(const String& filename, const String& resourceGroup) {
        ResourceProvider* provider = System::getSingleton().getResourceProvider();
        if (const auto* packed = dynamic_cast<NativeResourceProvider*>(provider)) {
            const std::string path = packed->GetNativeFileName(filename, resourceGroup);
            if (!Zandrel::FileSystemManager::GetInstance().IsFileExisting(path)) return kNoSuchFile;
            return OpenFile(path);
        }
        Zandrel::XBuffer bytes;
        provider->loadRawDataContainer(filename, bytes, resourceGroup);
        return OpenData(bytes.constbegin(), bytes.size());
    }

    bool processRoot() {
        XMLIO::CINode root;
        if (!GetRootNode(root)) return false;
        processElement(root);
        return true;
    }

    static XMLAttributes attributesOf(const XMLIO::CINode& element) {
        XMLAttributes attributes;
        for (const std::string& name : element.GetAttributeNames()) {
            attributes.add(String::fromUtf8(name), String::fromUtf8(element.GetAttribute(name)));
        }
        return attributes;
    }

    void processElement(const XMLIO::CINode& element) {
        const String name = String::fromUtf8(element.GetName());
        mHandler.elementStart(name, attributesOf(element));
        for (const XMLIO::CINode& child : element.GetChildren()) {
            if (child.GetType() == XMLIO::kElementNode) processElement(child);
            if (child.GetType() == XMLIO::kTextNode) processText(String::fromUtf8(child.GetText()));
        }
        mHandler.elementEnd(name);
    }

    void processText(const String& text) {
        if (!text.empty()) mHandler.text(text);
    }

    XMLHandler& mHandler;
};

template <class Parse>
void withoutExceptions(Parse parse) {
    try {
        parse();
    } catch (const Exception&) {
        // It has logged itself.
    } catch (const std::exception& error) {
        logError("XMLIOParser: the parse was ended by an exception: " + String(error.what()));
    } catch (...) {
        logError("XMLIOParser: the parse was ended by an exception.");
    }
}

}  // namespace

void XMLIOParser::parseXMLFile(XMLHandler& handler, const String& filename, const String& /*schemaName*/,
                               const String& resourceGroup) {
    withoutExceptions([&] { XMLIOParserDocument(handler).parseFile(filename, resourceGroup); });
}

void XMLIOParser::parseXMLContent(XMLHandler& handler, const String& content) {
    withoutExceptions([&] { XMLIOParserDocument(handler).parseContent(content); });
}

}  // namespace Gui

Gui::XMLParser* createParser() {
    return new Gui::XMLIOParser;
}

void destroyParser(Gui::XMLParser* parser) {
    delete parser;
}

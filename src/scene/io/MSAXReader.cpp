/*
 * Parses XML held in memory into a tree, then replays that tree depth first as handler events. The
 * path overload loads the whole file into a buffer and passes it to the buffer overload, which
 * stores the handler before ProcessNode recurses from the root. ProcessNode called on its own uses
 * the handler of the last Process call.
 */
#include "scene/io/MSAXReader.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/log/MAssert.h"
#include "xml/CFileReader.h"

namespace Fennibar {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

MSAXAttributes AttributesOf(const XMLIO::CINode& node) {
    MSAXAttributes attributes;
    for (const std::string& name : node.GetAttributeNames()) attributes[name] = node.GetAttribute(name);
    return attributes;
}

}  // namespace

bool MSAXReader::Process(MSafeRefCountPtr<IMResBuffer> buffer, ISAXContentHandler* handler) {
    MAssert(buffer && buffer->GetNumBytes() > 0);
    MAssert(handler);
    mHandler = handler;

    XMLIO::CFileReader reader;
    if (reader.OpenData(buffer->GetData(), buffer->GetNumBytes()) != XMLIO::kOk) return false;
    XMLIO::CINode root;
    if (!reader.GetRootNode(root)) return false;
    ProcessNode(&root);
    reader.CloseFile();
    return true;
}

bool MSAXReader::Process(const MString& path, ISAXContentHandler* handler) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    // A folder opens too, but has no size to read.
    struct stat status {};
    const bool regular = file && fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode);
    MAssert(regular && std::fseek(file.get(), 0, SEEK_END) == 0, "xml cannot open %s\n", path.c_str());
    const long size = std::ftell(file.get());
    // The buffer's size is unsigned, so a length above UINT32_MAX is refused before the cast could
    // cut it; ftell reports failure as -1.
    MAssert(size >= 0 && int64_t{size} <= int64_t{UINT32_MAX} && std::fseek(file.get(), 0, SEEK_SET) == 0,
            "xml cannot open %s\n", path.c_str());

    const auto buffer = MakeSafeRefCounted<MBlockResBuffer>(static_cast<unsigned>(size));
    const unsigned count = buffer->GetNumBytes();
    // An empty file skips the read and is stopped by the size assertion of the buffer overload.
    MAssert(count == 0 || std::fread(buffer->GetData(), 1, count, file.get()) == count, "xml cannot open %s\n",
            path.c_str());
    return Process(buffer, handler);
}

// Below the root, <a>x<b/></a> gives start a, characters x, start b, end b, end a. Each level of
// recursion has its own child node, so the caller's loop continues undisturbed.
bool MSAXReader::ProcessNode(XMLIO::CINode* node) {
    MAssert(node);
    XMLIO::CINode child;
    for (unsigned i = 0; node->GetChildAt(i, child); ++i) {
        switch (child.GetType()) {
            case XMLIO::kTextNode: mHandler->Characters(child.GetText()); break;
            case XMLIO::kElementNode: {
                const MString name = child.GetName();
                mHandler->StartElement(name, AttributesOf(child));
                ProcessNode(&child);
                mHandler->EndElement(name);
                break;
            }
            default: break;
        }
    }
    return true;
}

}  // namespace Fennibar

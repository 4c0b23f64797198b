#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/memory/MResBuffer.h"
#include "render/ImageInfo.h"

namespace Gui {

class ResourceProvider;
class String;

/// A picture file, ready for uploading.
struct DecodedImage {
    Fennibar::MSafeRefCountPtr<Fennibar::IMResBuffer> buffer;  ///< Empty when the file is missing or damaged.
    Fennibar::SImageInfo info;
    std::string failure;  ///< Why a file that has bytes gave no image; empty for a missing or empty file.
};

/// Reads and decodes picture files, at once or on the GUI's loading thread. Call it on the main thread. The loading
/// thread knows textures only by id and never sees the loader itself, so either may go while a file is in flight.
class TextureLoader {
public:
    struct Result {
        int textureId;
        DecodedImage image;
    };

    TextureLoader();
    ~TextureLoader();

    static DecodedImage load(ResourceProvider& provider, const String& filename, const String& resourceGroup);

    /// The provider must live until the result has been taken or cancelAll has returned. Lower priorities go first.
    void queue(int textureId, ResourceProvider& provider, const String& filename, const String& resourceGroup,
               float priority);
    /// The oldest of the finished loads, failed ones included.
    std::optional<Result> takeFinished();
    /// Drops all that is queued or finished, and waits for a file that is being read.
    void cancelAll();

private:
    class CLoadFileTask;
    struct Mailbox;

    std::shared_ptr<Mailbox> mMailbox;
};

}  // namespace Gui

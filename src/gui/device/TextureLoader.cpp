/*
 * Reads picture files through a resource provider and decodes them, at once in load or in a
 * CLoadFileTask queued by queue. A task shares no more with its loader than the mailbox: it reads
 * under readingMutex, decodes without a lock and appends its result under finishedMutex, where
 * takeFinished collects it. cancelAll swaps in a fresh mailbox, so abandoned tasks deliver to one
 * that is no longer read.
 */
#include "gui/device/TextureLoader.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "gui/resources/GuiTaskManager.h"
#include "gui/resources/ResourceProvider.h"
#include "pfs/XBuffer.h"
#include "render/gles2/MOGLES2ImageDecode.h"

namespace Gui {
namespace {

DecodedImage decode(const Zandrel::XBuffer& file) {
    // Neither image nor failure text: callers recognise a missing or empty file by this.
    if (file.empty()) return {};
    Fennibar::MBlockResBuffer bytes(file.size());
    std::copy_n(file.constbegin(), bytes.GetNumBytes(), bytes.GetData());
    DecodedImage image;
    image.buffer = Fennibar::MOGLES2ImageDecode::decodeImageData(bytes, image.info, &image.failure);
    return image;
}

}  // namespace

/// What a loader shares with its tasks. No thread holds both mutexes.
struct TextureLoader::Mailbox {
    std::mutex readingMutex;  ///< Held while a task uses its provider.
    bool cancelled = false;

    std::mutex finishedMutex;
    std::deque<Result> finished;
};

class TextureLoader::CLoadFileTask final : public ITask {
public:
    CLoadFileTask(std::shared_ptr<Mailbox> mailbox, int textureId, ResourceProvider& provider, const String& filename,
                  const String& resourceGroup, float priority)
        : ITask(kByPriority, priority),
          mMailbox(std::move(mailbox)),
          mTextureId(textureId),
          mProvider(provider),
          mFilename(filename),
          mResourceGroup(resourceGroup) {}

    void Run() override {
        // The task owns itself while it runs and is deleted on leaving, so the queue must not
        // touch it afterwards.
        const std::unique_ptr<CLoadFileTask> self(this);
        Result result{mTextureId, {}};
        try {
            result.image = decode(read());
        } catch (const std::exception&) {
            // The empty image reports the failure.
        }
        const std::lock_guard lock(mMailbox->finishedMutex);
        mMailbox->finished.push_back(std::move(result));
    }

private:
    Zandrel::XBuffer read() const {
        Zandrel::XBuffer file;
        const std::lock_guard lock(mMailbox->readingMutex);
        // Checked under the lock: once cancelAll has held it, no task of this mailbox touches the
        // provider again.
        if (!mMailbox->cancelled) mProvider.loadRawDataContainer(mFilename, file, mResourceGroup);
        return file;
    }

    std::shared_ptr<Mailbox> mMailbox;
    int mTextureId;
    ResourceProvider& mProvider;
    String mFilename;
    String mResourceGroup;
};

TextureLoader::TextureLoader() : mMailbox(std::make_shared<Mailbox>()) {}

TextureLoader::~TextureLoader() {
    cancelAll();
}

DecodedImage TextureLoader::load(ResourceProvider& provider, const String& filename, const String& resourceGroup) {
    Zandrel::XBuffer file;
    provider.loadRawDataContainer(filename, file, resourceGroup);
    return decode(file);
}

void TextureLoader::queue(int textureId, ResourceProvider& provider, const String& filename,
                          const String& resourceGroup, float priority) {
    CGuiTaskManager::GetInstancePtr()->QueueTask(
        new CLoadFileTask(mMailbox, textureId, provider, filename, resourceGroup, priority));
}

std::optional<TextureLoader::Result> TextureLoader::takeFinished() {
    const std::lock_guard lock(mMailbox->finishedMutex);
    if (mMailbox->finished.empty()) return std::nullopt;
    Result oldest = std::move(mMailbox->finished.front());
    mMailbox->finished.pop_front();
    return oldest;
}

void TextureLoader::cancelAll() {
    const auto abandoned = std::exchange(mMailbox, std::make_shared<Mailbox>());
    // Getting the lock means that no read is under way, and later tasks will see the flag, so the
    // provider may then be destroyed. The mailbox is declared before the lock and thus outlives
    // it, even when no task holds it any more.
    const std::lock_guard lock(abandoned->readingMutex);
    abandoned->cancelled = true;
}

}  // namespace Gui

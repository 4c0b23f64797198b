/*
 * Keeps the tree of files that a load walks, together with the byte counts of what has been read.
 * A parent's list owns its children, while raw parent and sibling pointers let FindNextResource
 * step through the tree without a stack. AddChild sets those pointers, so a child has to be added
 * through it for the walk to go on correctly. Each resource remembers what it added to the global
 * counters and takes the same amount off again.
 */
#include "scene/async/IMAsyncResource.h"

#include <atomic>

#include "base/log/MAssert.h"

namespace Fennibar {
namespace {

constexpr int kIndentPerLevel = 4;
constexpr size_t kTextReserve = 1024;

// Both threads change the counters; they are diagnostics, so each change only needs to be whole.
void AddToCounter(uint32_t SAppStats::*counter, uint32_t amount) {
    std::atomic_ref<uint32_t>(gSAppStats.*counter).fetch_add(amount, std::memory_order_relaxed);
}
void TakeFromCounter(uint32_t SAppStats::*counter, uint32_t amount) {
    std::atomic_ref<uint32_t>(gSAppStats.*counter).fetch_sub(amount, std::memory_order_relaxed);
}

}  // namespace

IMAsyncResource::IMAsyncResource(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling, int kind)
    : mParent(parent), mNextSibling(nextSibling), mName(name), mKind(kind) {}

IMAsyncResource::~IMAsyncResource() {
    UncountLoaded();
}

void IMAsyncResource::CountLoaded(unsigned size, uint32_t SAppStats::*kindCounter) {
    // Drops the earlier amount first, so a repeated count replaces it: 100 and then 300 bytes
    // leave 300 in the total.
    UncountLoaded();
    mLoadedSize = size;
    mKindCounter = kindCounter;
    AddToCounter(&SAppStats::mAsyncLoadedBytes, size);
    if (kindCounter) AddToCounter(kindCounter, size);
}

void IMAsyncResource::UncountLoaded() {
    if (mLoadedSize == 0) return;
    TakeFromCounter(&SAppStats::mAsyncLoadedBytes, mLoadedSize);
    if (mKindCounter) TakeFromCounter(mKindCounter, mLoadedSize);
    // Zero marks the resource as not counted, so a second call, such as the destructor's, takes
    // nothing off twice.
    mLoadedSize = 0;
}

void IMAsyncResource::Skip() {
    MAssert(CanBeNull(), "%s may not be missing", mName.c_str());
    mLoaded = true;
    mSkipped = true;
}

int IMAsyncResource::Depth() const {
    int depth = 0;
    for (const IMAsyncResource* up = mParent; up; up = up->mParent) ++depth;
    return depth;
}

void IMAsyncResource::AddChild(const MAsyncResourcePtr& child) {
    MAssert(child);
    // Only the path up to the root is searched, so one file may still appear in separate branches.
    for (const IMAsyncResource* up = this; up; up = up->mParent) {
        MAssert(up->mName != child->mName, "%s names itself or a file that names it", child->mName.c_str());
    }
    // The root has depth 0. A child of a resource at depth 31 lands on 32 and is accepted; one
    // level further down is refused.
    MAssert(Depth() + 1 <= kMaxDepth, "%s nests deeper than %d files", child->mName.c_str(), kMaxDepth);
    // Done before the push_back, while back() is still the previous last child.
    if (!mChildren.empty()) mChildren.back()->mNextSibling = child.Get();
    child->mParent = this;
    child->mNextSibling = nullptr;
    mChildren.push_back(child);
}

// For a root R with children A and B, where A has the child C, the walk runs R, A, C, B and back
// to R.
IMAsyncResource* IMAsyncResource::FindNextResource(IMAsyncResource* resource) {
    if (!resource->mChildren.empty()) return resource->mChildren.front().Get();
    IMAsyncResource* up = resource;
    for (; up->mParent; up = up->mParent) {
        if (up->mNextSibling) return up->mNextSibling;
    }
    return up;
}

IMAsyncResource* IMAsyncResource::GetRoot() {
    IMAsyncResource* up = this;
    while (up->mParent) up = up->mParent;
    return up;
}

MString IMAsyncResource::ToString(int depth) const {
    MString text;
    text.reserve(kTextReserve);
    text.append(static_cast<size_t>(depth * kIndentPerLevel), ' ');
    text += "|- ";
    text += mName;
    for (const auto& child : mChildren) text += child->ToString(depth + 1);
    return text;
}

void IMAsyncResource::GetAllResFiles(MSet<MString>& files) const {
    files.insert(mName);
    for (const auto& child : mChildren) child->GetAllResFiles(files);
}

void IMAsyncResource::GetAllResFileSize(MHashMap<MString, int>& sizes) const {
    sizes.emplace(mName, static_cast<int>(mLoadedSize));
    for (const auto& child : mChildren) child->GetAllResFileSize(sizes);
}

bool MAsyncResGroup::GetResourceFromCache() {
    // LoadResource fails for a group, so this is where it becomes loaded.
    SetLoaded(true);
    return true;
}

}  // namespace Fennibar

#pragma once

#include "base/containers/CSet.h"
#include "base/containers/MHashMap.h"
#include "base/containers/MVector.h"
#include "base/memory/MRefCountPtr.h"
#include "base/stream/MStream.h"
#include "base/text/MString.h"
#include "render/AppSettings.h"

namespace Fennibar {

class IMAsyncResource;
using MAsyncResourcePtr = MSafeRefCountPtr<IMAsyncResource>;

/// One file of a model's or an effect's tree of files, loaded in the background. A loader reads the tree on a file
/// thread, one resource at a time in the walk order of FindNextResource; a resource that has been read adds the files
/// its content names as its children, so the tree grows while it is walked. Afterwards a creator on the main thread
/// makes the GPU objects, again one resource a step. Whatever is read also goes into the engine's cache of its kind,
/// where the scene objects built later find it by name.
///
/// Parents own their children; the loader and the creator share the root. The two phases never overlap for one tree,
/// so a resource has no lock of its own: the hand-over between the threads is the locked task queue.
class IMAsyncResource {
public:
    /// The kinds, as `GetKind` answers them.
    enum EKind : int {
        kAudioFile = 1,
        kImgTexture = 2,
        kMDL = 3,
        kMAT = 4,
        kCOL = 5,
        kSKEL = 6,
        kPrereqFile = 7,
        kAttackEffect = 9,
        kAMD = 256,
    };
    /// What a kind's file is read as.
    enum EFileIOType : int {
        kObjectFile = 0,  ///< parsed through the kind's stream operator
        kImageFile = 1,   ///< decoded to a pre-decoded image
        kRawFile = 2,     ///< kept as its bytes
    };
    /// How deep a tree may nest: a deeper one names its files in a loop that no cache would end.
    static constexpr int kMaxDepth = 32;

    /// Unloaded, with no children; `parent` and `nextSibling` are not owned and may be null.
    IMAsyncResource(const MString& name, IMAsyncResource* parent, IMAsyncResource* nextSibling, int kind);
    IMAsyncResource(const IMAsyncResource&) = delete;
    IMAsyncResource& operator=(const IMAsyncResource&) = delete;
    /// Takes its loaded size off the statistics.
    virtual ~IMAsyncResource();

    virtual int GetFileIOType() const = 0;
    /// File thread: takes the resource from its kind's cache, which never loads. Answers, and records, whether it was
    /// there; a resource found there still adds the files it names.
    virtual bool GetResourceFromCache() = 0;
    /// File thread: reads the content from a file of `size` bytes, and puts it into the cache. False when nothing
    /// could be read; a damaged file may also throw.
    virtual bool LoadResource(MStream& stream, unsigned size) = 0;
    /// Main thread: whether the resource has a render-system object to make, and making it.
    virtual bool NeedCreateRSI() { return false; }
    virtual bool CreateRSIRes() { return true; }
    /// Main thread, on the root, once every render-system object exists: the scene objects, which may take steps.
    virtual bool CreateRenderObject() { return true; }
    virtual bool DestroyRenderObject() { return true; }
    /// Whether a missing file is skipped rather than failing the load.
    virtual bool CanBeNull() const { return false; }
    virtual bool IsCreateRenderObjComplete() { return mRenderObjectComplete; }
    /// Puts what was read into the kind's cache with replacement; false when nothing was read.
    virtual bool InsertCache() = 0;
    /// Main thread, on the root, when its tree could not be read or its render-system objects could not be made:
    /// nothing will be created.
    virtual void OnLoadFailed() {}

    /// Marks a resource whose file is missing as loaded and skipped; asserts for one that may not be missing.
    void Skip();

    /// Appends a child: it comes after the last child in the walk and gets this resource as its parent. Asserts, and
    /// adds nothing, when the child's name is that of this resource or an ancestor, or when the tree would nest
    /// deeper than kMaxDepth.
    void AddChild(const MAsyncResourcePtr& child);

    /// The next resource of the walk: the first child; else the next sibling; else the next sibling of the nearest
    /// ancestor below the root that has one; else the root, which ends the walk.
    static IMAsyncResource* FindNextResource(IMAsyncResource* resource);

    /// Four blanks a level, "|- " and the name, followed by the children's entries, without line breaks.
    MString ToString(int depth) const;
    /// The names of the whole tree.
    void GetAllResFiles(MSet<MString>& files) const;
    /// The loaded size of every name of the tree, the first of each name counted.
    void GetAllResFileSize(MHashMap<MString, int>& sizes) const;

    const MString& GetName() const { return mName; }
    int GetKind() const { return mKind; }
    IMAsyncResource* GetParent() const { return mParent; }
    IMAsyncResource* GetNextSibling() const { return mNextSibling; }
    const MVector<MAsyncResourcePtr>& GetChildren() const { return mChildren; }
    IMAsyncResource* GetRoot();
    bool IsLoaded() const { return mLoaded; }
    bool IsSkipped() const { return mSkipped; }
    unsigned GetLoadedSize() const { return mLoadedSize; }

protected:
    /// Counts `size` bytes as read: in the total and in the kind's counter, until UncountLoaded or the destructor.
    void CountLoaded(unsigned size, uint32_t SAppStats::*kindCounter);
    void UncountLoaded();
    void SetLoaded(bool loaded) { mLoaded = loaded; }
    void SetRenderObjectComplete(bool complete) { mRenderObjectComplete = complete; }

private:
    int Depth() const;

    unsigned mLoadedSize = 0;
    uint32_t SAppStats::*mKindCounter = nullptr;
    bool mLoaded = false;
    IMAsyncResource* mParent;
    IMAsyncResource* mNextSibling;
    MVector<MAsyncResourcePtr> mChildren;
    MString mName;
    int mKind;
    bool mSkipped = false;
    bool mRenderObjectComplete = true;
};

/// A resource that only gathers others, for loading several trees as one.
class MAsyncResGroup : public IMAsyncResource {
public:
    explicit MAsyncResGroup(const MString& name) : IMAsyncResource(name, nullptr, nullptr, 0) {}

    void AppendChildRes(const MAsyncResourcePtr& child) { AddChild(child); }

    int GetFileIOType() const override { return kObjectFile; }
    /// A group has no file: it is always "in its cache".
    bool GetResourceFromCache() override;
    bool LoadResource(MStream&, unsigned) override { return false; }
    bool InsertCache() override { return false; }
};

}  // namespace Fennibar

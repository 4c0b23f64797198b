/*
 * Exercises the reference-counted pointers, the pools that hold their counter blocks, the
 * allocation functions and the resource buffers. Most pointer tests run once with the plain and
 * once with the thread-safe counter, and judge the result by two numbers: how often a Mortal died
 * and how many counter blocks are still in use. Block counts are shared by the whole process, so
 * they are compared with a count taken beforehand. The render-thread tests set gHRSIThread, which
 * makes plain pointers check the thread that uses them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/memory/AllocPolicy.h"
#include "base/memory/MMemoryPool.h"
#include "base/memory/MRefCountPtr.h"
#include "base/memory/MResBuffer.h"
#include "base/memory/MThreadCachedPool.h"
#include "support/base/LogCapture.h"

using namespace Fennibar;

namespace {

/// Counts its deaths in a place that outlives it.
struct Mortal {
    explicit Mortal(std::atomic<int>& deaths) : mDeaths(deaths) {}
    virtual ~Mortal() { ++mDeaths; }
    std::atomic<int>& mDeaths;
};

// Counts the counter blocks in use for one kind of counter. Blocks that the calling thread has
// cached for reuse are handed back first, as they would otherwise be counted too.
template <class Counter>
int LiveBlocks() {
    using Pool = MThreadCachedPool<Counter, kCountersPerBuffer>;
    Pool::ReturnSpares();
    return Pool::Shared::GetInstance()->GetLiveCount();
}

// Made before main and dropped after it.
const MRefCountPtr<int> kPlainStatic(new int(7));
const MSafeRefCountPtr<int> kSafeStatic(new int(8));

template <class Counter>
class CountedPointer : public testing::Test {
protected:
    template <class T>
    using Ptr = MCountedPtr<T, Deleter<T>, Counter>;
    using Strong = Ptr<Mortal>;
    using Weak = MCountedWPtr<Mortal, Deleter<Mortal>, Counter>;

    Strong Make() { return Strong(new Mortal(mDeaths)); }
    int BlocksTaken() const { return LiveBlocks<Counter>() - mBlocksBefore; }
    // Runs after the locals of the test body are gone, so a block still taken at this point was
    // leaked by the pointers under test.
    void TearDown() override { EXPECT_EQ(BlocksTaken(), 0); }

    std::atomic<int> mDeaths = 0;
    // Taken when the fixture is built, which leaves out blocks held by the static pointers above.
    const int mBlocksBefore = LiveBlocks<Counter>();
};

using Counters = testing::Types<MCounter, MSafeCounter>;
TYPED_TEST_SUITE(CountedPointer, Counters);

TYPED_TEST(CountedPointer, OnlyAPointerMadeFromARawOneTakesABlock) {
    const typename TestFixture::Strong empty;
    EXPECT_EQ(this->BlocksTaken(), 0);
    // A raw pointer takes a block even when it is null, while a default-made pointer takes none.
    // They still compare equal, because the object counts and not the block.
    const typename TestFixture::Strong fromNull(static_cast<Mortal*>(nullptr));
    EXPECT_EQ(this->BlocksTaken(), 1);
    EXPECT_FALSE(empty);
    EXPECT_FALSE(fromNull);
    EXPECT_EQ(empty, fromNull);
}

TYPED_TEST(CountedPointer, TheLastOwnerDeletesTheObjectOnce) {
    auto last = this->Make();
    {
        auto copy = last;
        auto& alias = copy;
        // Assigning through the alias is a self-assignment, and the next line assigns a pointer to
        // the same object. Neither may change the count, which stays at 2 for last and copy.
        copy = alias;
        copy = last;
        EXPECT_EQ(copy, last);
        EXPECT_EQ(last.GetRefCount(), 2);
        // Leaves copy empty, so that its destructor at the end of the scope has nothing left to
        // release.
        copy.ReleaseRef();
        EXPECT_FALSE(copy);
    }
    EXPECT_EQ(this->mDeaths, 0) << "a released pointer must not release again when it dies";
    last = {};
    EXPECT_EQ(this->mDeaths, 1);
}

TYPED_TEST(CountedPointer, CanBeAssignedWhatOnlyItsOwnObjectHolds) {
    struct Link : Mortal {
        using Mortal::Mortal;
        typename TestFixture::Strong next;
    };
    typename TestFixture::Strong head = this->Make();
    for (int i = 0; i < 2; ++i) {
        // Builds a chain in which head owns the second Link, that one owns the first, and the
        // first owns the plain Mortal.
        const typename TestFixture::template Ptr<Link> link(new Link(this->mDeaths));
        link->next = head;
        head = link;
    }
    // The source of the assignment lives inside the object that head alone keeps alive. The new
    // pointer has to be secured before the old object is released, or next would be read after its
    // destruction.
    head = static_cast<Link&>(*head).next;
    EXPECT_EQ(this->mDeaths, 1);
    // The same with a move: the temporary from the cast keeps the Link alive until the statement
    // ends. Then the Link dies, and the Mortal at the end of the chain is left with one owner.
    head = std::move(StaticPointerCast<Link>(head)->next);
    EXPECT_EQ(this->mDeaths, 2);
    EXPECT_EQ(head.GetRefCount(), 1);
}

TYPED_TEST(CountedPointer, AWeakPointerKeepsTheBlockButNotTheObject) {
    auto strong = this->Make();
    typename TestFixture::Weak weak = strong;
    // The two owners are strong and the temporary that HardRef returns; the weak pointer adds
    // nothing.
    EXPECT_EQ(weak.HardRef().GetRefCount(), 2);
    EXPECT_EQ(weak.HardRef(), strong);
    EXPECT_TRUE(weak == typename TestFixture::Weak(strong));

    strong = nullptr;
    EXPECT_EQ(this->mDeaths, 1);
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_FALSE(weak.HardRef());
    // The object is gone, but the weak pointer still needs the block to learn that. Dropping the
    // weak pointer frees it.
    EXPECT_EQ(this->BlocksTaken(), 1);
    weak = {};
    EXPECT_EQ(this->BlocksTaken(), 0);
}

TYPED_TEST(CountedPointer, AnObjectMayHoldAWeakPointerToItself) {
    struct SelfAware : Mortal {
        using Mortal::Mortal;
        typename TestFixture::Weak self;
    };
    auto* object = new SelfAware(this->mDeaths);
    {
        const typename TestFixture::Strong owner(object);
        // When owner deletes the object, the member self is destroyed in the middle of that
        // release. The block must outlast both, and be given back once, which TearDown confirms.
        object->self = owner;
    }
    EXPECT_EQ(this->mDeaths, 1);
}

TEST(CountedPointerThreads, EachObjectDiesOnceWhileThreadsShareMoreThanOneBuffer) {
    // 1000 more than one buffer holds, so the counter blocks must come from at least two.
    constexpr size_t kObjects = kCountersPerBuffer + 1000;
    const int blocksBefore = LiveBlocks<MSafeCounter>();
    std::vector<std::atomic<int>> deaths(kObjects);
    std::vector<MSafeRefCountPtr<Mortal>> objects;
    for (auto& count : deaths) objects.push_back(MakeSafeRefCounted<Mortal>(count));

    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        // The vector is copied here on the main thread, before objects is cleared, so each thread
        // starts with an owner of its own. It is mutable because the loop releases the captured
        // pointers.
        threads.emplace_back([mine = objects]() mutable {
            for (auto& object : mine) {
                const MSafeRefCountWPtr<Mortal> weak = MSafeRefCountPtr<Mortal>(object);
                // Gives up this thread's ownership before asking the weak pointer, so HardRef may
                // race with the last release elsewhere. It must yield either nothing or an object
                // that has not died.
                object.ReleaseRef();
                if (const auto revived = weak.HardRef()) {
                    EXPECT_EQ(revived->mDeaths, 0);
                }
                // Takes a block and returns it at once, mixing reuse of blocks with the releases
                // of the other threads.
                MakeSafeRefCounted<int>();
            }
        });
    }
    objects.clear();
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(static_cast<size_t>(std::count(deaths.begin(), deaths.end(), 1)), kObjects);
    EXPECT_EQ(LiveBlocks<MSafeCounter>(), blocksBefore);
}

TEST(CountedPointerThreads, AThreadThatEndsKeepsNoBlockEvenOfAPointerThatDiesAfterItsSpares) {
    const int blocksBefore = LiveBlocks<MSafeCounter>();
    std::thread([] {
        // Thread-local objects die in reverse order of construction, so whatever the loop below is
        // first to construct for this thread is destroyed before this pointer. join returns after
        // those destructors, so the count sees their effect.
        thread_local const auto diesLast = MakeSafeRefCounted<int>();
        for (int i = 0; i < 3; ++i) MakeSafeRefCounted<int>();
    }).join();
    EXPECT_EQ(LiveBlocks<MSafeCounter>(), blocksBefore);
}

class RenderThreadThreads : public testing::Test {
protected:
    // Declares the thread that runs the test to be the render thread. The destructor resets it, so
    // later tests are not checked against it.
    RenderThreadThreads() { gHRSIThread = pthread_self(); }
    ~RenderThreadThreads() override { gHRSIThread = pthread_t{}; }
    LogCapture mLog;
};

TEST_F(RenderThreadThreads, OnlyASafePointerMayBeCopiedElsewhere) {
    std::thread([] {
        EXPECT_EQ(*MSafeRefCountPtr<int>(kSafeStatic), 8);
        EXPECT_THROW(MRefCountPtr<int>{kPlainStatic}, MAssertException);
    }).join();
    // The refused copy must not have counted itself.
    EXPECT_EQ(kPlainStatic.GetRefCount(), 1);
    EXPECT_EQ(mLog.Entries().size(), 1u);
    EXPECT_EQ(mLog.Count("MAssert File:"), 1);
}

TEST_F(RenderThreadThreads, APlainPointerDroppedElsewhereIsReportedAndStaysCounted) {
    auto stray = std::make_unique<MRefCountPtr<int>>(kPlainStatic);
    std::thread([&] {
        // The assignment throws, while the destructor run by reset reports the same misuse without
        // letting an exception out. That makes two entries, and neither attempt lowers the count.
        EXPECT_THROW(*stray = nullptr, MAssertException);
        stray.reset();
    }).join();
    EXPECT_EQ(mLog.Count("MAssert File:"), 2);

    // Passing false takes over the reference that stray left behind instead of adding one, so the
    // count reads 2. When adopted dies on this thread the static pointer is back at 1, as the test
    // above expects.
    const MRefCountPtr<int> adopted(kPlainStatic.Get(), kPlainStatic.GetCounter(), false);
    EXPECT_EQ(adopted.GetRefCount(), 2);
}

TEST_F(RenderThreadThreads, BlocksThatItUsesAgainStartAfresh) {
    // The second round can be served with blocks released by the first. A count left over from
    // earlier use would show as something other than 2, the vector's pointer and the temporary
    // copy.
    for (int round = 0; round < 2; ++round) {
        std::vector<MRefCountPtr<int>> pointers;
        for (int i = 0; i < 200; ++i) pointers.push_back(MakeRefCounted<int>(i));
        for (const auto& pointer : pointers) EXPECT_EQ(MRefCountPtr<int>(pointer).GetRefCount(), 2);
    }
}

TEST(MemoryPool, ServesTheOldestBufferFirstInFirstOut) {
    // Three blocks of 8 bytes to a buffer. The returned first block queues behind the two unused
    // ones, so the order is +8, +16, then first.
    MMemoryPool<8> pool(3);
    auto* const first = static_cast<char*>(pool.Alloc());
    pool.Dealloc(first);
    EXPECT_EQ(pool.Alloc(), first + 8);
    EXPECT_EQ(pool.Alloc(), first + 16);
    EXPECT_EQ(pool.Alloc(), first);
    EXPECT_EQ(pool.GetBufferCount(), 1u);

    pool.Alloc();
    EXPECT_EQ(pool.GetBufferCount(), 2u);
    // The second buffer still has two free blocks, but the block returned to the older buffer is
    // served before them.
    pool.Dealloc(first + 16);
    EXPECT_EQ(pool.Alloc(), first + 16);
}

TEST(MemoryPool, IgnoresAForeignBlockAndAssertsOnOneTooMany) {
    MMemoryPool<8> pool(2);
    void* const block = pool.Alloc();
    double foreign = 0;
    pool.Dealloc(&foreign);
    pool.Dealloc(block);
    // Both blocks are already free, so another return would make three in a buffer of two.
    EXPECT_THROW(pool.Dealloc(block), MAssertException);
}

TEST(AllocPolicy, ItsCallsWorkOnOneHeap) {
    auto* bytes = static_cast<char*>(DefaultImpl::allocBytesAligned(64, 1, __FILE__, __LINE__, "test"));
    bytes[0] = 'x';
    // Memory from the aligned call is resized and freed with the plain calls, which works because
    // they share a heap. Resizing keeps the contents, and freeing null is allowed.
    bytes = static_cast<char*>(DefaultImpl::reallocBytes(bytes, 4096, __FILE__, __LINE__, "test"));
    EXPECT_EQ(bytes[0], 'x');
    DefaultImpl::deallocBytes(bytes);
    DefaultImpl::deallocBytesAligned(64, nullptr);
}

TEST(ResBuffer, HasNoDataWhenEmptyOrReleased) {
    MBlockResBuffer block(6);
    MVectorResBuffer<short> vector(3);
    // Both hold 6 bytes, the vector as three shorts of two bytes. The list names its type because
    // the two addresses have different ones.
    for (IMResBuffer* buffer : std::initializer_list<IMResBuffer*>{&block, &vector}) {
        EXPECT_NE(buffer->GetData(), nullptr);
        EXPECT_EQ(buffer->GetNumBytes(), 6u);
        buffer->Release();
        // A second release must be harmless.
        buffer->Release();
        EXPECT_EQ(buffer->GetData(), nullptr);
        EXPECT_EQ(std::as_const(*buffer).GetData(), nullptr);
        EXPECT_EQ(buffer->GetNumBytes(), 0u);
    }
    EXPECT_EQ(MBlockResBuffer(0).GetData(), nullptr);
}

}  // namespace

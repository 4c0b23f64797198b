/*
 * Exercises the pool that packs vertex uploads into buffers of a fixed size. A quest brings a
 * pointer and a length; AllocateBuffer writes back the buffer, the offset and the stamp of the
 * frame that served it. The pool reads the frame number through a static pointer to the fixture's
 * mFrame, so a test begins a new frame by raising mFrame and ages the buffers with FrameReset.
 * Byte totals are checked through the shared gSAppStats.mVertexBufferBytes.
 */
#include "render/vertex/MVertexBufferPool.h"

#include "support/render/Quad.h"
#include "support/render/RenderTest.h"

namespace Fennibar {
namespace {

// The quest takes the pointer and not the bytes, so the data must outlive it.
SVertexAllocateQuest QuestFor(const void* data, uint32_t length) {
    SVertexAllocateQuest quest;
    quest.mData = data;
    quest.mLength = length;
    return quest;
}

class VertexBufferPool : public RenderTest {
protected:
    VertexBufferPool() { MVertexBufferPool::SetFrameCounter(&mFrame); }
    // The counter pointer is static and would outlive mFrame, so it is cleared here.
    ~VertexBufferPool() override { MVertexBufferPool::SetFrameCounter(nullptr); }

    SVertexAllocateQuest Quest(uint32_t length) {
        mBytes.emplace_back(length, 'x');
        return QuestFor(mBytes.back().data(), length);
    }

    // Starts at 1 because an unserved quest has stamp 0 and would otherwise look served already.
    uint32_t mFrame = 1;
    // A list does not move its strings as it grows, so the pointers in earlier quests stay valid.
    std::list<std::string> mBytes;
    MVertexBufferPool mPool;
};

TEST_F(VertexBufferPool, QuestsFillABufferAndMoveOnWhenTheNextDoesNotFit) {
    mPool.InitializePool(true, 1000, 0, 30);
    mPool.InitializePool(true, 5, 3, 1);
    ASSERT_EQ(mPool.GetBuffers().size(), 1u) << "a second initialisation changes nothing";

    SVertexAllocateQuest quests[] = {Quest(400), Quest(400), Quest(400), Quest(1000)};
    // The third quest does not fit behind 800 of 1000 bytes and wastes 200; the fourth then leaves
    // 600 of buffer 1 unused. The waste reads 600 and not 800, so it belongs to the last move and
    // is no running sum.
    const struct { uint32_t buffer, offset, waste; } expected[] = {{0, 0, 0}, {0, 400, 0}, {1, 0, 200}, {2, 0, 600}};
    for (size_t i = 0; i < std::size(quests); ++i) {
        ASSERT_TRUE(mPool.AllocateBuffer(quests[i])) << i;
        EXPECT_EQ(quests[i].mBuffer, mPool.GetBuffers()[expected[i].buffer].mBuffer) << i;
        EXPECT_EQ(quests[i].mOffset, expected[i].offset) << i;
        EXPECT_EQ(quests[i].mFrameStamp, mFrame) << i;
        EXPECT_EQ(mPool.GetWaste(), expected[i].waste) << i;
    }
    EXPECT_EQ(mPool.GetBuffers().size(), 3u);
    EXPECT_EQ(gSAppStats.mVertexBufferBytes, 3000u);

    SVertexAllocateQuest tooLong = Quest(1001);
    EXPECT_THROW(mPool.AllocateBuffer(tooLong), MAssertException);
}

TEST_F(VertexBufferPool, ServedAndEmptyQuestsAreLeftAlone) {
    mPool.InitializePool(true, 100, 0, 30);
    SVertexAllocateQuest served = Quest(10);
    served.mFrameStamp = mFrame;
    EXPECT_TRUE(mPool.AllocateBuffer(served));
    EXPECT_FALSE(served.mBuffer) << "served in this frame already";

    // One quest has a length without data, the other data without a length, since data() of an
    // empty string is not null. Each reason for refusal is thus tested alone.
    SVertexAllocateQuest noBytes = QuestFor(nullptr, 10);
    SVertexAllocateQuest noLength = Quest(0);
    for (SVertexAllocateQuest* quest : {&noBytes, &noLength}) {
        EXPECT_FALSE(mPool.AllocateBuffer(*quest));
        EXPECT_FALSE(quest->mBuffer);
        EXPECT_EQ(quest->mFrameStamp, 0u);
    }
    EXPECT_EQ(mPool.GetCurrentOffset(), 0u);

    MVertexBufferPool uninitialised;
    SVertexAllocateQuest quest = Quest(10);
    EXPECT_THROW(uninitialised.AllocateBuffer(quest), MAssertException);
    EXPECT_THROW(uninitialised.SetLRUTime(1), MAssertException);
    EXPECT_THROW(uninitialised.SetLowPoolSize(1), MAssertException);
    uninitialised.FrameReset(1);
    EXPECT_FALSE(uninitialised.IsInitialized());
}

TEST_F(VertexBufferPool, IdleBuffersAgeAndTheTailFromTheFirstExpiredOneIsDropped) {
    // Times below the lifetime of 30 count in full, while 30 and 40 count as 15, so a single long
    // frame leaves a fresh buffer half of its life.
    const struct { float elapsed, step; } steps[] = {{0.5f, 0.5f}, {29.9f, 29.9f}, {30.0f, 15.0f}, {40.0f, 15.0f}};
    for (const auto& s : steps) {
        MVertexBufferPool pool;
        pool.InitializePool(true, 100, 0, 30);
        pool.SetLowPoolSize(2);
        pool.FrameReset(s.elapsed);
        EXPECT_FLOAT_EQ(pool.GetBuffers()[1].mRemainingTime, 30 - s.step) << s.elapsed;
    }

    MVertexBufferPool pool;
    pool.InitializePool(true, 100, 1, 30);
    pool.SetLowPoolSize(4);
    // Changes the buffers that exist now to 10, but not the 30 that a new or reused buffer gets.
    // After two resets of 6, buffer 3 is at -2 and buffer 4 at 18, while buffers 1 and 2 are back
    // at 30 with each use and end at 24.
    pool.SetLRUTime(10);
    pool.SetLowPoolSize(5);  // the last one with 30
    SVertexAllocateQuest quests[] = {Quest(100), Quest(100), Quest(100), Quest(100), Quest(100)};
    for (int frame = 0; frame < 2; ++frame) {
        // With the old frame number, the second pass would find its quests already served and the
        // buffers would not be used again.
        ++mFrame;
        pool.AllocateBuffer(quests[0]);
        pool.AllocateBuffer(quests[1]);
        pool.AllocateBuffer(quests[2]);
        pool.FrameReset(6);
    }
    // Buffer 3 expired with buffer 4, which had time left; buffer 0 never ages.
    ASSERT_EQ(pool.GetBuffers().size(), 3u);
    EXPECT_FLOAT_EQ(pool.GetBuffers()[0].mRemainingTime, 30);
    EXPECT_FLOAT_EQ(pool.GetBuffers()[1].mRemainingTime, 24);
    EXPECT_FLOAT_EQ(pool.GetBuffers()[2].mRemainingTime, 24);
    EXPECT_EQ(gSAppStats.mVertexBufferBytes, 300u);

    ++mFrame;
    ASSERT_TRUE(pool.AllocateBuffer(quests[3]));
    EXPECT_EQ(quests[3].mBuffer, pool.GetBuffers()[0].mBuffer) << "a new frame starts at the first buffer";
    EXPECT_EQ(quests[3].mOffset, 0u);
}

TEST_F(VertexBufferPool, EveryExpiredBufferIsMadeAgainWhenNeeded) {
    mPool.InitializePool(true, 100, 0, 1);
    // The first reset leaves 0.1 of the lifetime of 1 and the second takes it below zero. No
    // buffer is exempt from ageing here, so the pool runs empty and the next quest must have a
    // buffer made.
    mPool.FrameReset(0.9f);
    mPool.FrameReset(0.9f);
    ASSERT_TRUE(mPool.GetBuffers().empty());
    SVertexAllocateQuest quest = Quest(10);
    ASSERT_TRUE(mPool.AllocateBuffer(quest));
    EXPECT_EQ(quest.mBuffer, mPool.GetBuffers()[0].mBuffer);
}

TEST_F(VertexBufferPool, AReleasedBufferIsUncountedOnce) {
    {
        MVertexBuffer buffer(64);
        buffer.InitRSIRes();
        buffer.InitRSIRes();
        EXPECT_EQ(gSAppStats.mVertexBufferBytes, 64u);
        buffer.ReleaseRSIRes();
        buffer.ReleaseRSIRes();
        EXPECT_EQ(gSAppStats.mVertexBufferBytes, 0u);
        EXPECT_FALSE(buffer.LockWholeHardBuf(false));
        // Built once more so that the destructor has 64 bytes to uncount.
        buffer.InitRSIRes();
    }
    EXPECT_EQ(gSAppStats.mVertexBufferBytes, 0u);
}

// Each list or single quest of quads lands in the same buffer after the last; drawing every quad from where the pool
// put it shows whether the later uploads left the earlier ones intact.
TEST_F(VertexBufferPool, ListsOfOneFrameKeepEachOthersBytes) {
    const Quad quads[] = {MakeQuad({0, 0, 4, 4}, kRed), MakeQuad({4, 0, 8, 4}, kGreen), MakeQuad({0, 4, 4, 8}, kBlue),
                          MakeQuad({4, 4, 8, 8}, kYellow)};
    mPool.InitializePool(true, 3 * sizeof(Quad), 0, 30);
    SVertexAllocateQuest quests[4];
    for (size_t i = 0; i < 4; ++i) quests[i] = QuestFor(quads[i].data(), sizeof(Quad));
    // A buffer holds three quads. The three calls put quads at offsets of 0, 1 and 2 quads, and
    // the last list is split, with its second quest opening another buffer.
    mPool.AllocateBuffer(MVector<SVertexAllocateQuest*>{&quests[0]});
    mPool.AllocateBuffer(quests[1]);
    mPool.AllocateBuffer(MVector<SVertexAllocateQuest*>{&quests[2], &quests[3]});
    EXPECT_EQ(quests[2].mBuffer, quests[0].mBuffer);
    EXPECT_EQ(quests[2].mOffset, 2 * sizeof(Quad));
    EXPECT_NE(quests[3].mBuffer, quests[0].mBuffer) << "the fourth does not fit";

    const auto program = UseQuadProgram(kFlatPixelShader);
    RSISetVertexDeclaration(CreateQuadDeclaration());
    for (const SVertexAllocateQuest& quest : quests) {
        // The offset goes into the stream source, so each draw starts at vertex 0. Had a later
        // upload overwritten an earlier quad, its quarter of the 8 by 8 area would show the wrong
        // colour or stay empty.
        RSISetStreamSource(0, quest.mBuffer->GetRSIBuffer(), quest.mOffset, sizeof(QuadVertex));
        RSIDrawPrimitive(PT_TriangleStrip, 0, 2);
    }
    Frame expected(16, 16);
    expected.Fill({0, 0, 4, 4}, kRed).Fill({4, 0, 8, 4}, kGreen).Fill({0, 4, 4, 8}, kBlue).Fill({4, 4, 8, 8}, kYellow);
    EXPECT_EQ(Screen(), expected);
}

}  // namespace
}  // namespace Fennibar

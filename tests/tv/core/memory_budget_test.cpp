// The object heap's limit and low-memory reserve, and the text pool.

#include "tv/core/memory_budget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <utility>

namespace tv {
namespace {

// The budget is one object for the whole process, so TearDown puts both limits back; otherwise a
// test's tiny limit would still hold in the next one.
class MemoryBudgetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    budget.setMaxHeapSize(kDefaultMaxHeapSize);
    budget.setTextPoolSize(kDefaultTextPoolSize);
  }
  MemoryBudget& budget = MemoryBudget::instance();
};

TEST_F(MemoryBudgetTest, LowMemoryBelowTheReserveAndChargesStopAtTheLimit) {
  const std::size_t used = budget.objectBytesInUse();
  // Rounded up: with 16-byte paragraphs, 33 bytes in use count as 3 paragraphs, and the pad
  // charged below is 48 - 33 = 15 bytes.
  const auto paragraphs_in_use = static_cast<std::uint32_t>((used + kParagraph - 1) / kParagraph);
  struct Case {
    std::uint32_t free_paragraphs;
    bool low;
  };
  for (const Case c : {Case{kLowMemoryReserve + 1, false}, Case{kLowMemoryReserve, false},
                       Case{kLowMemoryReserve - 1, true}, Case{0, true}}) {
    SCOPED_TRACE(c.free_paragraphs);
    budget.setMaxHeapSize(paragraphs_in_use + c.free_paragraphs);
    // Round the use up to whole paragraphs so that the free room is exact.
    const std::size_t pad = paragraphs_in_use * kParagraph - used;
    budget.chargeObject(pad);
    EXPECT_EQ(budget.lowMemory(), c.low);
    budget.releaseObject(pad);
  }
  budget.setMaxHeapSize(paragraphs_in_use + 1);
  // The slack from rounding is less than one paragraph, so with one more on top, two paragraphs
  // can't fit whatever was in use before.
  EXPECT_THROW(budget.chargeObject(2 * kParagraph), std::bad_alloc);
  EXPECT_EQ(budget.objectBytesInUse(), used) << "a refused charge leaves nothing behind";
}

TEST_F(MemoryBudgetTest, ObjectHeapBlockIsChargedForItsLifetime) {
  const std::size_t used = budget.objectBytesInUse();
  {
    ObjectHeapBlock block = ObjectHeapBlock::tryAllocate(1000);
    ASSERT_TRUE(block);
    EXPECT_EQ(budget.objectBytesInUse(), used + 1000);
    // The charge moves along with the block: it is counted once, and given back by the new owner's
    // destructor.
    ObjectHeapBlock moved = std::move(block);
    EXPECT_FALSE(block);  // NOLINT: checking the moved-from state
    EXPECT_EQ(budget.objectBytesInUse(), used + 1000);
  }
  EXPECT_EQ(budget.objectBytesInUse(), used);
  // Leaves at most ten paragraphs, 160 bytes, for the 1000 asked for; the failure is an empty
  // block, not an exception.
  budget.setMaxHeapSize(static_cast<std::uint32_t>(used / kParagraph + 10));
  EXPECT_FALSE(ObjectHeapBlock::tryAllocate(1000));
  EXPECT_EQ(budget.objectBytesInUse(), used);
}

TEST_F(MemoryBudgetTest, TextPoolBuffersGrowKeepingTheirTextWhileThePoolLasts) {
  budget.setTextPoolSize(16);  // 256 bytes
  TextPoolBuffer a = TextPoolBuffer::tryAllocate(100);
  ASSERT_TRUE(a);
  std::memcpy(a.data(), "listing", 7);
  EXPECT_FALSE(TextPoolBuffer::tryAllocate(157)) << "156 bytes are left";
  // Only the growth has to fit: 100 more bytes out of 156. Old and new size together, 300, would
  // exceed the pool.
  EXPECT_TRUE(a.resize(200));
  EXPECT_EQ(std::memcmp(a.data(), "listing", 7), 0);
  EXPECT_FALSE(a.resize(300));
  EXPECT_EQ(a.size(), 200u) << "a refused growth changes nothing";
  EXPECT_TRUE(a.resize(50));
  TextPoolBuffer b = TextPoolBuffer::tryAllocate(206);
  EXPECT_TRUE(b) << "shrinking gave the room back";
  EXPECT_EQ(budget.textBytesInUse(), 256u);
  a = TextPoolBuffer();
  b = TextPoolBuffer();
  EXPECT_EQ(budget.textBytesInUse(), 0u);
}

}  // namespace
}  // namespace tv

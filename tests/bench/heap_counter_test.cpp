#include "support/HeapCounter.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// A realloc is counted as an allocation only when it hands out another block; resizing a block in place
// allocates nothing. The held bytes follow the block's usable size either way.
TEST(HeapCounterTest, ReallocCountsOnlyABlockThatMoved) {
  struct Case {
    const char* what;
    std::size_t size;
    // The new size, given the block's usable size.
    std::function<std::size_t(std::size_t usable)> newSize;
    bool moves;
  };
  const Case cases[] = {
      {"grown within its block", 100, [](std::size_t usable) { return usable; }, false},
      {"shrunk", 4000, [](std::size_t) { return std::size_t{16}; }, false},
      {"grown beyond what the heap holds next to it", 32, [](std::size_t) { return std::size_t{4} << 20; }, true},
  };
  heap::trackHeldBytes(true);
  for (const Case& c : cases) {
    void* block = std::malloc(c.size);
    ASSERT_NE(block, nullptr) << c.what;
    const std::int64_t oldUsable = static_cast<std::int64_t>(malloc_usable_size(block));
    const std::uint64_t allocationsBefore = heap::allocations();
    const std::int64_t heldBefore = heap::heldBytes();

    const std::size_t newSize = c.newSize(malloc_usable_size(block));
    void* resized = std::realloc(block, newSize);
    // Read before anything else allocates (a failed expectation does).
    const std::uint64_t allocated = heap::allocations() - allocationsBefore;
    const std::int64_t heldMore = heap::heldBytes() - heldBefore;
    ASSERT_NE(resized, nullptr) << c.what;
    ASSERT_EQ(resized != block, c.moves) << c.what << ": glibc did not resize as this case needs";
    EXPECT_EQ(allocated, c.moves ? 1u : 0u) << c.what;
    EXPECT_EQ(heldMore, static_cast<std::int64_t>(malloc_usable_size(resized)) - oldUsable) << c.what;
    std::free(resized);
  }
  heap::trackHeldBytes(false);
}

}  // namespace

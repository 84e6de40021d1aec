#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/AddressSanitizer.h"
#include "model/RecordMemory.h"

// Large blocks have mappings of their own on Linux, except under the address sanitizer.
#if defined(__linux__) && !defined(PARAMORPH_ADDRESS_SANITIZER)
#define RECORD_MEMORY_MAPPED 1
#endif

namespace paramorph {
namespace {

// Blocks of every size are whole and writable from their first to their last byte, aligned
// for any record, and large ones are counted while they are held. Large blocks are mapped with
// room to spare and trimmed to a 2 MiB boundary: a mistake in the trimming would cut into the
// block (a crash on the writes below) or leave it misaligned.
TEST(RecordMemory, BlocksOfEverySizeAreWholeAndAligned) {
    const std::size_t sizes[] = {1,
                                 4096,
                                 (std::size_t{2} << 20) - 8,
                                 std::size_t{2} << 20,
                                 (std::size_t{3} << 20) + 4097,
                                 std::size_t{9} << 20};
    for (const std::size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        const std::size_t before = RecordMemoryInUse();
        auto* block = static_cast<unsigned char*>(AllocateRecordMemory(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[bytes - 1], 0xA5);
#if defined(RECORD_MEMORY_MAPPED)
        if (bytes >= (std::size_t{2} << 20)) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::size_t{2} << 20), 0u);
            EXPECT_EQ(RecordMemoryInUse(), before + bytes);
        }
#endif
        FreeRecordMemory(block, bytes);
        EXPECT_EQ(RecordMemoryInUse(), before);
    }
    FreeRecordMemory(nullptr, 0);  // nothing to free
}

}  // namespace
}  // namespace paramorph

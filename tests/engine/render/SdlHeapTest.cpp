#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/render/SdlHeap.h"

using namespace stage;

// The renderer's temporaries are made and dropped every frame: the heap SDL is given must hand
// a dropped block out again, keep what a grown block held, and send what is not its own to the
// allocator SDL had before.
TEST(SdlHeap, RecyclesDroppedBlocksAndLeavesLargeAndForeignOnesToTheHeapBefore) {
    SDL_malloc_func beforeMalloc = nullptr;
    SDL_calloc_func beforeCalloc = nullptr;
    SDL_realloc_func beforeRealloc = nullptr;
    SDL_free_func beforeFree = nullptr;
    SDL_GetMemoryFunctions(&beforeMalloc, &beforeCalloc, &beforeRealloc, &beforeFree);
    // Allocated by whatever SDL used before (already this heap when another test opened a renderer).
    void* foreign = SDL_malloc(100);
    SdlHeap::Install();
    ASSERT_TRUE(SdlHeap::IsInstalled());

    {
        // A turned copy's surface made, dropped and made again takes the same block.
        void* first = SDL_malloc(150000);
        ASSERT_NE(first, nullptr);
        std::memset(first, 7, 150000);
        SDL_free(first);
        const size_t used = SdlHeap::UsedBytes();
        void* again = SDL_malloc(140000);
        EXPECT_EQ(again, first);
        EXPECT_EQ(SdlHeap::UsedBytes(), used) << "no new part of the region";
        SDL_free(again);
    }
    {
        // Zeroed on request, even when the block held something before.
        auto* dirty = static_cast<uint8_t*>(SDL_malloc(64));
        std::memset(dirty, 0xff, 64);
        SDL_free(dirty);
        auto* clean = static_cast<uint8_t*>(SDL_calloc(8, 8));
        ASSERT_NE(clean, nullptr);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(clean[i], 0) << i;
        SDL_free(clean);
    }
    {
        // Grown beyond its block: moved with its bytes.
        auto* grown = static_cast<uint8_t*>(SDL_malloc(40));
        for (int i = 0; i < 40; ++i) grown[i] = uint8_t(i);
        grown = static_cast<uint8_t*>(SDL_realloc(grown, 5000));
        ASSERT_NE(grown, nullptr);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(grown[i], i) << i;
        SDL_free(grown);
    }
    {
        // An atlas page's worth is the heap's, not the region's.
        const size_t used = SdlHeap::UsedBytes();
        void* page = SDL_malloc(size_t(8) << 20);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(SdlHeap::UsedBytes(), used);
        SDL_free(page);
    }
    // A block from before goes back where it came from (a crash or a corrupt list otherwise).
    std::memset(foreign, 1, 100);
    foreign = SDL_realloc(foreign, 200);
    ASSERT_NE(foreign, nullptr);
    SDL_free(foreign);
}

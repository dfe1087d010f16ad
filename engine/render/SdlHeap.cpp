#include "engine/render/SdlHeap.h"

#include <SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace stage {

namespace {

// Blocks of 32 bytes to 1 MB in powers of two, each after a 16-byte header holding its class.
constexpr size_t HEADER = 16;
constexpr int SMALLEST = 5;  // 32 bytes
constexpr int LARGEST = 20;  // 1 MB
constexpr int CLASSES = LARGEST - SMALLEST + 1;
// Address space only: pages are taken as blocks are first used.
constexpr size_t REGION = size_t(256) << 20;

struct Heap {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    uint8_t* next = nullptr;  // the region's unused part starts here
    void* freeLists[CLASSES] = {};
    SDL_SpinLock lock = 0;
    bool installed = false;
};

Heap& H() {
    static Heap heap;
    return heap;
}

int ClassOf(size_t size) {
    int c = SMALLEST;
    while ((size_t(1) << c) < size) ++c;
    return c;
}

// A block this large is an atlas page, a glyph page or a screen-sized copy. Fresh memory costs the kernel a
// fault per 4 KB page, which on one thread takes longer than decoding the page's pixels; SDL then
// clears the block on its own thread. Touching the pages first from a few threads at once makes
// them resident in a third of the time, and SDL's clearing runs over memory already there.
constexpr size_t PREFAULT_FROM = size_t(1) << 20;
constexpr size_t PREFAULT_THREADS = 4;
constexpr size_t PREFAULT_SHARE = size_t(256) << 10;  // the least worth a thread
constexpr size_t PAGE = 4096;

void TouchPages(uint8_t* from, uint8_t* to) {
    for (volatile uint8_t* p = from; p < to; p += PAGE) *p = 0;
}

void Prefault(void* block, size_t size) {
    uint8_t* start = static_cast<uint8_t*>(block);
    const size_t threads = std::max<size_t>(
        1, std::min<size_t>({PREFAULT_THREADS, size / PREFAULT_SHARE, std::max(1u, std::thread::hardware_concurrency())}));
    const size_t share = (size / threads + PAGE - 1) / PAGE * PAGE;
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (size_t i = 1; i < threads && i * share < size; ++i) {
        try {
            helpers.emplace_back(TouchPages, start + i * share, start + std::min(size, (i + 1) * share));
        } catch (const std::system_error&) {
            TouchPages(start + i * share, start + std::min(size, (i + 1) * share));
        }
    }
    TouchPages(start, start + std::min(size, share));
    for (std::thread& t : helpers) t.join();
}

void* TakeLarge(size_t size) {
    void* block = H().malloc(size);
    if (block && size >= PREFAULT_FROM) Prefault(block, size);
    return block;
}

bool Owns(const Heap& h, const void* p) { return p >= h.start && p < h.end; }

int& ClassAt(void* p) { return *reinterpret_cast<int*>(static_cast<uint8_t*>(p) - HEADER); }

void* Take(size_t size) {
    Heap& h = H();
    if (size == 0) size = 1;
    if (size > (size_t(1) << LARGEST)) return TakeLarge(size);
    const int c = ClassOf(size);
    void* block = nullptr;
    SDL_AtomicLock(&h.lock);
    if (void* head = h.freeLists[c - SMALLEST]) {
        std::memcpy(&h.freeLists[c - SMALLEST], head, sizeof(void*));
        block = head;
    } else if (size_t(h.end - h.next) >= HEADER + (size_t(1) << c)) {
        block = h.next + HEADER;
        h.next += HEADER + (size_t(1) << c);
    }
    SDL_AtomicUnlock(&h.lock);
    if (!block) return h.malloc(size);  // the region is full: the heap as before
    ClassAt(block) = c;
    return block;
}

void Give(void* p) {
    if (!p) return;
    Heap& h = H();
    if (!Owns(h, p)) {
        h.free(p);
        return;
    }
    const int c = ClassAt(p);
    SDL_AtomicLock(&h.lock);
    std::memcpy(p, &h.freeLists[c - SMALLEST], sizeof(void*));
    h.freeLists[c - SMALLEST] = p;
    SDL_AtomicUnlock(&h.lock);
}

void* SdlMalloc(size_t size) { return Take(size); }

void* SdlCalloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* p = Take(count * size);
    if (p) std::memset(p, 0, count * size);
    return p;
}

void* SdlRealloc(void* p, size_t size) {
    Heap& h = H();
    if (!p) return Take(size);
    if (!Owns(h, p)) return h.realloc(p, size);
    const size_t capacity = size_t(1) << ClassAt(p);
    if (size <= capacity) return p;
    void* bigger = Take(size);
    if (!bigger) return nullptr;
    std::memcpy(bigger, p, capacity);
    Give(p);
    return bigger;
}

}  // namespace

void SdlHeap::Install() {
    Heap& h = H();
    if (h.installed) return;
    h.installed = true;
    void* region = mmap(nullptr, REGION, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) return;  // SDL keeps its own allocator
    h.start = h.next = static_cast<uint8_t*>(region);
    h.end = h.start + REGION;
    SDL_GetMemoryFunctions(&h.malloc, &h.calloc, &h.realloc, &h.free);
    if (SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, Give) != 0) {
        munmap(region, REGION);
        h.start = h.end = h.next = nullptr;
    }
}

bool SdlHeap::IsInstalled() { return H().start != nullptr; }

size_t SdlHeap::UsedBytes() { return size_t(H().next - H().start); }

}  // namespace stage

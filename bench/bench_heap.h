// Heap accounting for a whole benchmark program: every allocation goes
// through the replaced malloc family, the C libraries' included. Include in
// exactly one source file of the program.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

namespace
{
std::atomic<size_t> gHeapNow{0};
std::atomic<size_t> gHeapPeak{0};

void* counted(void* block)
{
    if (block)
    {
        const size_t now = gHeapNow += malloc_usable_size(block);
        size_t peak = gHeapPeak.load();
        while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now))
        {
        }
    }
    return block;
}
} // namespace

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);
extern "C" void* __libc_memalign(size_t, size_t);

extern "C" void* malloc(size_t size) { return counted(__libc_malloc(size)); }
extern "C" void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }
extern "C" void free(void* block)
{
    if (block)
        gHeapNow -= malloc_usable_size(block);
    __libc_free(block);
}
extern "C" void* realloc(void* block, size_t size)
{
    const size_t old = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0)
        gHeapNow -= old;
    return moved ? counted(moved) : nullptr;
}
extern "C" void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
extern "C" void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}


namespace
{
// Starts a new peak at the heap in use now.
inline void resetHeapPeak()
{
    gHeapPeak = gHeapNow.load();
}
inline size_t heapNow()
{
    return gHeapNow.load();
}
inline size_t heapPeak()
{
    return gHeapPeak.load();
}
} // namespace

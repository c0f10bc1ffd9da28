// A libtidy allocator that keeps every block it hands out, so that whatever
// libtidy forgets to free (it leaks on some malformed XML declarations) is
// freed when the allocator goes.
#pragma once

#include <cstddef>

#include <tidy/tidy.h>

class GpxTidyAllocator {
public:
    GpxTidyAllocator();
    ~GpxTidyAllocator();
    GpxTidyAllocator(const GpxTidyAllocator&) = delete;
    GpxTidyAllocator& operator=(const GpxTidyAllocator&) = delete;

    // The allocator to give tidyCreateWithAllocator; lives as long as this object.
    TidyAllocator* get() { return &mAllocator.base; }

private:
    struct Block;
    struct Wrapped {
        TidyAllocator base;
        GpxTidyAllocator* owner;
    };

    static void* allocate(TidyAllocator* self, size_t size);
    static void* reallocate(TidyAllocator* self, void* block, size_t size);
    static void release(TidyAllocator* self, void* block);
    static void panic(TidyAllocator* self, ctmbstr message);

    void link(Block* block);
    void unlink(Block* block);

    static const TidyAllocatorVtbl sVtable;

    Wrapped mAllocator;
    Block* mFirst = nullptr;
};

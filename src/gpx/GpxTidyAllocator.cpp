/*
 * Serves libtidy's memory requests from malloc, with a header in front of each block that links it
 * into a doubly linked list starting at mFirst. libtidy calls the static functions through sVtable
 * and passes only the TidyAllocator pointer, from which they find the owner and its list. Blocks
 * leave the list when released; the destructor frees those still on it. Whatever libtidy built
 * with this allocator must therefore be finished with before the allocator goes.
 */
#include "GpxTidyAllocator.h"

#include "cvDebug.h"

#include <cstdint>
#include <cstdlib>

// Each block carries a header that links it into the owner's list.
struct alignas(std::max_align_t) GpxTidyAllocator::Block {
    Block* prev;
    Block* next;
};

const TidyAllocatorVtbl GpxTidyAllocator::sVtable = {&GpxTidyAllocator::allocate, &GpxTidyAllocator::reallocate,
                                                     &GpxTidyAllocator::release, &GpxTidyAllocator::panic};

GpxTidyAllocator::GpxTidyAllocator()
{
    mAllocator.base.vtbl = &sVtable;
    mAllocator.owner = this;
}

GpxTidyAllocator::~GpxTidyAllocator()
{
    while (mFirst) {
        Block* block = mFirst;
        // The link is read before the free, which takes the header with it.
        mFirst = block->next;
        std::free(block);
    }
}

void GpxTidyAllocator::link(Block* block)
{
    block->prev = nullptr;
    block->next = mFirst;
    if (mFirst)
        mFirst->prev = block;
    mFirst = block;
}

void GpxTidyAllocator::unlink(Block* block)
{
    // A block without a predecessor is the head, so mFirst moves on instead.
    if (block->prev)
        block->prev->next = block->next;
    else
        mFirst = block->next;
    if (block->next)
        block->next->prev = block->prev;
}

void* GpxTidyAllocator::allocate(TidyAllocator* self, size_t size)
{
    // base is the first member of Wrapped, so the pointer libtidy passes back is also the address
    // of the Wrapped around it.
    GpxTidyAllocator* owner = reinterpret_cast<Wrapped*>(self)->owner;
    // Without this test the sum below could wrap: a size of SIZE_MAX would ask malloc for
    // sizeof(Block) - 1 bytes.
    if (size > SIZE_MAX - sizeof(Block))
        panic(self, "allocation too large");
    Block* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (!block)
        panic(self, "Out of memory");
    owner->link(block);
    // libtidy gets the address just past the header; release and reallocate step back by one Block
    // to find it again.
    return block + 1;
}

void* GpxTidyAllocator::reallocate(TidyAllocator* self, void* memory, size_t size)
{
    if (!memory)
        return allocate(self, size);
    GpxTidyAllocator* owner = reinterpret_cast<Wrapped*>(self)->owner;
    if (size > SIZE_MAX - sizeof(Block))
        panic(self, "allocation too large");
    Block* block = static_cast<Block*>(memory) - 1;
    // realloc may move the block, which would leave its neighbours pointing at freed memory, so it
    // is off the list meanwhile.
    owner->unlink(block);
    Block* moved = static_cast<Block*>(std::realloc(block, sizeof(Block) + size));
    if (!moved) {
        owner->link(block);
        panic(self, "Out of memory");
    }
    owner->link(moved);
    return moved + 1;
}

void GpxTidyAllocator::release(TidyAllocator* self, void* memory)
{
    if (!memory)
        return;
    Block* block = static_cast<Block*>(memory) - 1;
    reinterpret_cast<Wrapped*>(self)->owner->unlink(block);
    std::free(block);
}

void GpxTidyAllocator::panic(TidyAllocator*, ctmbstr message)
{
    // libtidy cannot go on without the memory it asked for.
    CV_DEBUG_ERROR("libtidy: %s", message);
    std::abort();
}

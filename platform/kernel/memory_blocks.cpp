// Movable memory blocks behind 16-bit handles, for both the global and the
// local heap. Each heap has its own handle table; freed handles are reused.
// One byte budget covers both heaps so a test can make any allocation fail.
#include <cassert>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/kernel.h"

namespace {

struct Block {
    std::unique_ptr<std::byte[]> data;
    std::size_t size = 0;
    int locks = 0;
    bool live = false;
};

class Heap {
public:
    HANDLE allocate(WORD flags, std::size_t bytes);
    void* lock(HANDLE handle);
    BOOL unlock(HANDLE handle);
    HANDLE free(HANDLE handle);
    std::size_t size(HANDLE handle) const;
    std::size_t live_count() const { return live_; }

private:
    Block* find(HANDLE handle);
    const Block* find(HANDLE handle) const;

    std::vector<Block> blocks_;  // handle h lives at index h - 1
    std::vector<HANDLE> free_handles_;
    std::size_t live_ = 0;
};

// No block may be larger than this: a broken file that asks for gigabytes gets a
// failed allocation, as it did on the old platform, rather than the machine's memory.
constexpr std::size_t kLargestBlock = std::size_t{64} << 20;

long long allocation_limit = -1;
std::size_t bytes_in_use = 0;

// Constant-initialised, so that every lock and unlock pays no guard of a
// function-local static.
constinit Heap global_blocks;
constinit Heap local_blocks;

Heap& global_heap() {
    return global_blocks;
}

Heap& local_heap() {
    return local_blocks;
}

bool within_limit(std::size_t bytes) {
    if (allocation_limit < 0) return true;
    const auto limit = static_cast<unsigned long long>(allocation_limit);
    return bytes_in_use <= limit && bytes <= limit - bytes_in_use;
}

HANDLE Heap::allocate(WORD flags, std::size_t bytes) {
    if (bytes > kLargestBlock || !within_limit(bytes)) return 0;
    if (free_handles_.empty() && blocks_.size() >= 0xFFFF) return 0;
    // Always hold at least one byte so that a locked empty block has an address.
    std::unique_ptr<std::byte[]> data(new (std::nothrow) std::byte[bytes == 0 ? 1 : bytes]);
    if (!data) return 0;
    if (flags & GMEM_ZEROINIT) std::memset(data.get(), 0, bytes == 0 ? 1 : bytes);

    HANDLE handle;
    if (!free_handles_.empty()) {
        handle = free_handles_.back();
        free_handles_.pop_back();
    } else {
        blocks_.emplace_back();
        handle = static_cast<HANDLE>(blocks_.size());
    }
    Block& block = blocks_[handle - 1];
    block.data = std::move(data);
    block.size = bytes;
    block.locks = 0;
    block.live = true;
    bytes_in_use += bytes;
    ++live_;
    return handle;
}

Block* Heap::find(HANDLE handle) {
    if (handle == 0 || handle > blocks_.size()) return nullptr;
    Block& block = blocks_[handle - 1];
    return block.live ? &block : nullptr;
}

const Block* Heap::find(HANDLE handle) const {
    return const_cast<Heap*>(this)->find(handle);
}

void* Heap::lock(HANDLE handle) {
    Block* block = find(handle);
    if (!block) return nullptr;
    ++block->locks;
    return block->data.get();
}

BOOL Heap::unlock(HANDLE handle) {
    Block* block = find(handle);
    if (!block) return FALSE;
    assert(block->locks > 0 && "unlock of a block that is not locked");
    if (block->locks > 0) --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HANDLE Heap::free(HANDLE handle) {
    Block* block = find(handle);
    if (!block) return handle;
    block->data.reset();
    bytes_in_use -= block->size;
    block->size = 0;
    block->locks = 0;
    block->live = false;
    free_handles_.push_back(handle);
    --live_;
    return 0;
}

std::size_t Heap::size(HANDLE handle) const {
    const Block* block = find(handle);
    return block ? block->size : 0;
}

}  // namespace

HGLOBAL GlobalAlloc(WORD flags, DWORD bytes) {
    return global_heap().allocate(flags, bytes);
}
void* GlobalLock(HGLOBAL block) {
    return global_heap().lock(block);
}
BOOL GlobalUnlock(HGLOBAL block) {
    return global_heap().unlock(block);
}
HGLOBAL GlobalFree(HGLOBAL block) {
    return global_heap().free(block);
}
DWORD GlobalSize(HGLOBAL block) {
    return static_cast<DWORD>(global_heap().size(block));
}

HLOCAL LocalAlloc(WORD flags, WORD bytes) {
    return local_heap().allocate(flags, bytes);
}
void* LocalLock(HLOCAL block) {
    return local_heap().lock(block);
}
BOOL LocalUnlock(HLOCAL block) {
    return local_heap().unlock(block);
}
HLOCAL LocalFree(HLOCAL block) {
    return local_heap().free(block);
}

namespace platform {

void set_allocation_limit(long long bytes) {
    allocation_limit = bytes;
}
std::size_t allocated_bytes() {
    return bytes_in_use;
}
std::size_t live_blocks() {
    return global_heap().live_count() + local_heap().live_count();
}

}  // namespace platform

#include "storage/ImageBuffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace srw {

namespace {
constexpr std::size_t kHuge = 2u << 20;
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

bool ImageBuffer::Allocate(std::size_t size) {
    if (size >= kHuge && mapped_ >= size) {
        size_ = size;
        return true;
    }
    Release();
    if (size == 0) return true;
    if (size < kHuge) {
        // A small table (a rests file of a few pages, loaded once per account
        // and month) comes from the heap: a mapping of its own would cost a
        // page fault per page on the read and an unmap on release, and the
        // heap hands the same memory to the next load.
        void* p = std::malloc(size);
        if (!p) return false;
        data_ = static_cast<std::uint8_t*>(p);
        size_ = size;
        mapped_ = 0;
        return true;
    }
    const std::size_t length = (size + kHuge - 1) / kHuge * kHuge;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    ::madvise(p, length, MADV_HUGEPAGE);  // a hint; fine when refused
    data_ = static_cast<std::uint8_t*>(p);
    size_ = size;
    mapped_ = length;
    return true;
}

void ImageBuffer::Release() {
    if (data_ && mapped_ > 0) ::munmap(data_, mapped_);
    else std::free(data_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

} // namespace srw

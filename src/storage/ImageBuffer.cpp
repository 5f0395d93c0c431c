#include "storage/ImageBuffer.h"

#include <sys/mman.h>

namespace srw {

bool ImageBuffer::Allocate(std::size_t size) {
    Release();
    if (size == 0) return true;
    constexpr std::size_t kHuge = 2u << 20;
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
    if (data_) ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

} // namespace srw

#pragma once
// The memory image of a table body in memory mode.
//
// A month journal of a busy firm is tens of megabytes; the image is read
// once and scanned once. Taking it from std::vector would zero every byte
// before the read overwrites it, and fault it in 4 KiB pages; this buffer is
// mapped directly, asks for huge pages, and is never initialised. An image
// smaller than one huge page comes from the heap (mapped_ is then 0). Allocation
// failure is an answer (LoadAll stays in file mode), never an exception.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace srw {

class ImageBuffer {
public:
    ImageBuffer() = default;
    ~ImageBuffer() { Release(); }
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;
    ImageBuffer(ImageBuffer&& other) noexcept { *this = std::move(other); }
    ImageBuffer& operator=(ImageBuffer&& other) noexcept;

    // Contents undefined; false when the memory cannot be had. A mapping
    // already large enough is kept rather than unmapped and mapped afresh.
    bool Allocate(std::size_t size);
    void Release();

    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

} // namespace srw

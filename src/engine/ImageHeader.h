// Judging an image from the first bytes of its file, before any pixel is unpacked: the content
// loader checks each image a pack names with it (data/loader/ImageResolver.cpp), and the texture
// cache checks again before it decodes one (frontend/TextureCache.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantorra::engine {

inline constexpr int kMaxImageSide = 4096;
// The memory one image's pixels may take once unpacked to RGBA: a 4096 px square at 8 bits a
// channel. A small file can claim far more (a 16-bit square unpacks to twice this, and the decoder
// holds it twice on the way), so the claim is judged from the header.
inline constexpr std::uint64_t kMaxImageBytes = std::uint64_t{kMaxImageSide} * kMaxImageSide * 4;
// The largest image file read: such a square stored without compression, with room for its chunks.
inline constexpr std::uintmax_t kMaxImageFileBytes = kMaxImageBytes + (8u << 20);
// Enough of a file for any header stb_image knows (a JPEG's size follows its metadata blocks).
inline constexpr std::size_t kImageHeaderBytes = 256u << 10;

struct ImageHeader {
    int width = 0, height = 0;
    // Why it cannot be drawn ("" when it can): "is 100000x100000, over the 4096 px allowed on a
    // side", "cannot be decoded (...)".
    std::string problem;
    bool Ok() const { return problem.empty(); }
};

// `head` is the start of the file (at least its header; the whole file does too).
ImageHeader InspectImage(std::string_view head);

}  // namespace vantorra::engine

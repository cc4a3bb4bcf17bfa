// Image headers; see ImageHeader.h. A PNG's size is read from its IHDR chunk here, since stb_image
// refuses a PNG too large to unpack as "unknown image type", which tells an author nothing.
#include "engine/ImageHeader.h"

#include <algorithm>
#include <climits>

#include <stb_image.h>

namespace vantorra::engine {

namespace {

// Reads four bytes, most significant first: 00 00 10 00 gives 4096. The caller must make sure that
// at + 4 bytes exist. The cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the higher ones.
std::uint32_t BigEndian32(std::string_view bytes, size_t at) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Both ways of reading a header end here, so they share limits and wording. On a problem, width
// and height stay 0.
ImageHeader Judge(std::uint64_t width, std::uint64_t height, int bytesPerChannel) {
    ImageHeader header;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0) {
        header.problem = "is " + size + ", an image without pixels";
    } else if (width > kMaxImageSide || height > kMaxImageSide) {
        header.problem =
            "is " + size + ", over the " + std::to_string(kMaxImageSide) + " px allowed on a side";
    } else if (const std::uint64_t unpacked = width * height * 4 * bytesPerChannel;
               unpacked > kMaxImageBytes) {
        // The side check came first, so the product is at most 128 MiB and cannot overflow.
        // 4096x4096 passes at 8 bits (exactly 64 MiB) but fails at 16 bits (128 MiB).
        header.problem = "is " + size + " at " + std::to_string(8 * bytesPerChannel) +
                         " bits a channel, " + std::to_string(unpacked >> 20) +
                         " MiB unpacked, over the " + std::to_string(kMaxImageBytes >> 20) +
                         " MiB allowed";
    } else {
        header.width = static_cast<int>(width);
        header.height = static_cast<int>(height);
    }
    return header;
}

}  // namespace

ImageHeader InspectImage(std::string_view head) {
    static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
    // Signature, then the IHDR chunk: length, "IHDR", width, height, bit depth.
    if (head.size() >= 25 && head.substr(0, 8) == kPngSignature && head.substr(12, 4) == "IHDR") {
        // The depth is byte 24, hence the 25 bytes asked for above. Depths below 16 count as one
        // byte a channel.
        const int depth = static_cast<unsigned char>(head[24]);
        return Judge(BigEndian32(head, 16), BigEndian32(head, 20), depth == 16 ? 2 : 1);
    }
    int w = 0, h = 0, channels = 0;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(head.data());
    // stb_image takes the length as an int, so a longer view is clamped instead of wrapping
    // negative.
    const int length = static_cast<int>(std::min<size_t>(head.size(), INT_MAX));
    if (stbi_info_from_memory(bytes, length, &w, &h, &channels) == 0) {
        const char* reason = stbi_failure_reason();
        ImageHeader header;
        header.problem = "cannot be decoded (" + std::string(reason ? reason : "unknown") + ")";
        return header;
    }
    return Judge(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h),
                 stbi_is_16_bit_from_memory(bytes, length) ? 2 : 1);
}

}  // namespace vantorra::engine

// GUID texts over libsodium's random bytes.
#include "engine/Guid.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace vantorra::engine {

namespace {

using Bytes = std::array<uint8_t, 16>;

Bytes RandomBytes() {
    // sodium_init takes a lock on every call; once it has succeeded there is nothing left to do.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
    Bytes bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

std::string Text(Bytes bytes, uint8_t version) {
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | (version << 4));
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(36, '-');
    size_t at = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) ++at;  // past a hyphen
        text[at++] = kHex[bytes[i] >> 4];
        text[at++] = kHex[bytes[i] & 0x0F];
    }
    return text;
}

// The last 48-bit millisecond and 12-bit sequence handed out, as one 60-bit number. The game
// runs on one thread, so a plain static is enough.
uint64_t lastStamp = 0;

}  // namespace

std::string NewGuid() {
    return Text(RandomBytes(), 4);
}

std::string TimeOrderedGuidAt(int64_t unixMilliseconds) {
    Bytes bytes = RandomBytes();
    const uint64_t millis =
        static_cast<uint64_t>(unixMilliseconds < 0 ? 0 : unixMilliseconds) & 0xFFFF'FFFF'FFFFull;
    // A new millisecond starts its sequence at a random point of its lower half, so the upper half
    // leaves room for the ids that follow within it; past that the stamp borrows from the next
    // millisecond. Either way each id is greater than the last.
    const uint64_t start = (millis << 12) | ((uint64_t{bytes[6]} << 8 | bytes[7]) & 0x7FF);
    const uint64_t stamp = start > lastStamp ? start : lastStamp + 1;
    lastStamp = stamp;
    const uint64_t high = stamp >> 12;
    for (int i = 0; i < 6; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(high >> (8 * (5 - i)));
    bytes[6] = static_cast<uint8_t>((stamp >> 8) & 0x0F);  // the version goes on top
    bytes[7] = static_cast<uint8_t>(stamp & 0xFF);
    return Text(bytes, 7);
}

std::string NewTimeOrderedGuid() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return TimeOrderedGuidAt(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace vantorra::engine

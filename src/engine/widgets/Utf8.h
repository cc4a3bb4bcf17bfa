// UTF-8 helpers for typed text: splitting into code points, counting and encoding them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantorra::engine::utf8 {

// Malformed bytes come out as U+FFFD, one per byte, so bad input never stops the split.
std::vector<char32_t> Decode(std::string_view text);
std::string Encode(char32_t codePoint);
std::string Encode(const std::vector<char32_t>& codePoints);
size_t Length(std::string_view text);

}  // namespace vantorra::engine::utf8

// Fresh identifiers and secrets from libsodium's generator (never the seeded gameplay one).
#pragma once

#include <string>

namespace vantorra::engine {

// 32 lowercase hex digits in groups 8-4-4-4-12, version 4 layout.
std::string NewGuid();

}  // namespace vantorra::engine

// Fresh identifiers and secrets from libsodium's generator (never the seeded gameplay one).
#pragma once

#include <cstdint>
#include <string>

namespace vantorra::engine {

// 32 lowercase hex digits in groups 8-4-4-4-12, version 4 layout: all 122 free bits random.
// For secrets (login tokens, battle sessions) and ids that nothing orders by.
std::string NewGuid();

// The same text form, version 7 layout: the first 48 bits count milliseconds of the real clock
// (Unix epoch), the next 12 continue them so that ids of one millisecond still rise, and the
// last 62 bits are random. Ids made later sort after earlier ones as text, so a store keyed by
// them appends new records at the end of its key order instead of at random places in it.
// Within a process every id is greater than the one before, even when the clock steps back.
std::string NewTimeOrderedGuid();

// The part of NewTimeOrderedGuid that reads the clock, given the clock: for tests.
std::string TimeOrderedGuidAt(int64_t unixMilliseconds);

}  // namespace vantorra::engine

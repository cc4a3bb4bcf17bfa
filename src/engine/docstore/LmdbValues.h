// Internal: views between our strings and LMDB's values. Not part of the store's public headers.
#pragma once

#include <lmdb.h>

#include <string_view>

namespace vantorra::engine {

// LMDB only reads through the pointer of a value it is given, so the const_cast is safe.
inline MDB_val ToVal(std::string_view text) {
    return MDB_val{text.size(), const_cast<char*>(text.data())};
}

inline std::string_view ToView(const MDB_val& value) {
    return {static_cast<const char*>(value.mv_data), value.mv_size};
}

}  // namespace vantorra::engine

// The fields of a flat stored document, read straight from its JSON text without building a JSON
// value, and the Field<V>() helper that lets one FromJson read either form.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace vantorra::engine {

// Building a JSON value costs more than everything else in reading a document, so documents
// whose FromJson is written over Field<V>() are read from this instead:
//
//     template <class Json>
//     static Hero FromJson(const Json& json) {
//         return {Field<std::string>(json, "id"), Field<std::string>(json, "playerId"),
//                 Field<int>(json, "level")};
//     }
//
// Only the plain case is taken: one object of at most kMaxFields fields whose values are ASCII
// strings with the short escapes, integers, true, false or null. Every accessor is strict (a
// missing field, another kind of value, an integer out of range all throw), and the collection
// then reads the document once more through the general JSON parser, which has the last word.
// So a document read from here is exactly what the general path would have made of it.
class DocumentFields {
public:
    static constexpr std::size_t kMaxFields = 24;

    // Nothing unless `text` is such a plain object.
    static std::optional<DocumentFields> Read(std::string_view text);

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    std::string String(std::string_view key) const;
    bool Boolean(std::string_view key) const;
    template <class Int>
    Int Integer(std::string_view key) const {
        const std::string_view raw = Get(key, Kind::Integer).raw;
        Int value{};
        const auto [end, error] = std::from_chars(raw.data(), raw.data() + raw.size(), value);
        if (error != std::errc() || end != raw.data() + raw.size()) {
            throw std::out_of_range("field '" + std::string(key) + "' is out of range");
        }
        return value;
    }

private:
    enum class Kind { String, EscapedString, Integer, True, False, Null };
    struct Entry {
        std::string_view key;
        std::string_view raw;  // a string's text between its quotes, a number's digits
        Kind kind;
    };
    const Entry* Find(std::string_view key) const;
    const Entry& Get(std::string_view key, Kind kind) const;

    std::array<Entry, kMaxFields> entries_;
    std::size_t count_ = 0;
};

// One field of a document, from a JSON value or from DocumentFields.
template <class V>
V Field(const nlohmann::json& json, std::string_view key) {
    return json.at(std::string(key)).template get<V>();
}

template <class V>
V Field(const DocumentFields& fields, std::string_view key) {
    if constexpr (std::is_same_v<V, std::string>) {
        return fields.String(key);
    } else if constexpr (std::is_same_v<V, bool>) {
        return fields.Boolean(key);
    } else {
        static_assert(std::is_integral_v<V>, "Field<V> reads strings, booleans and integers");
        return fields.Integer<V>(key);
    }
}

}  // namespace vantorra::engine

// The stored fields of a player record kind, listed once beside the record (its Fields()): name,
// kind, where the field is kept, how to read and write it. The SQL store's columns and statements,
// the document store's documents, the service console's JSON and the record copies all loop over
// these lists, so a new field is one line in its record's list (plus its getter and setter).
//
//     const RecordField<IPlayerCurrency> kFields[] = {
//         MakeField<&IPlayerCurrency::Id, &IPlayerCurrency::SetId>("id"),
//         MakeField<&IPlayerCurrency::Amount, &IPlayerCurrency::SetAmount>("amount"),
//     };
//     for (const auto& field : kFields) json[field.name] = ...field.get(record)...;
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <variant>

namespace vantorra::player {

// The value types a stored field may have; every whole number travels as int64_t.
enum class FieldKind { Text, Int32, Int64, UInt32, Bool };

// Where a field is kept. Every field is copied by CopyFields; these say which stores and answers
// hold it as well.
enum FieldPlace : unsigned {
    kCopyOnly = 0,          // a client-side value that no store keeps
    kInSql = 1u << 0,       // a column of the SQLite table
    kInDocument = 1u << 1,  // a field of the stored document
    kInConsole = 1u << 2,   // shown in the service console's answers
    kStored = kInSql | kInDocument,
    kEverywhere = kInSql | kInDocument | kInConsole,
};

using FieldValue = std::variant<std::string, int64_t>;

// One field of records seen through their interface I (so that a record and a store's row type
// that implements I share the list).
template <class I>
struct RecordField {
    const char* name;
    FieldKind kind;
    unsigned places;
    FieldValue (*get)(const I&);
    void (*set)(I&, const FieldValue&);

    bool IsIn(FieldPlace place) const { return (places & place) != 0; }
    bool IsText() const { return kind == FieldKind::Text; }
};

namespace detail {

template <class T>
constexpr FieldKind KindOf() {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::string>) {
        return FieldKind::Text;
    } else if constexpr (std::is_same_v<V, int>) {
        return FieldKind::Int32;
    } else if constexpr (std::is_same_v<V, int64_t>) {
        return FieldKind::Int64;
    } else if constexpr (std::is_same_v<V, bool>) {
        return FieldKind::Bool;
    } else {
        static_assert(std::is_same_v<V, uint32_t>,
                      "a stored field is text, a flag or a whole number");
        return FieldKind::UInt32;
    }
}

template <class M>
struct MemberOf;
template <class C, class R>
struct MemberOf<R (C::*)() const> {
    using Class = C;
    using Value = std::remove_cvref_t<R>;
};

}  // namespace detail

// A field from its interface's getter and setter; the kind follows the getter's type.
template <auto Get, auto Set>
RecordField<typename detail::MemberOf<decltype(Get)>::Class> MakeField(
    const char* name, unsigned places = kEverywhere) {
    using I = typename detail::MemberOf<decltype(Get)>::Class;
    using V = typename detail::MemberOf<decltype(Get)>::Value;
    return RecordField<I>{
        name,
        detail::KindOf<V>(),
        places,
        [](const I& record) -> FieldValue {
            if constexpr (std::is_same_v<V, std::string>) {
                return FieldValue(std::in_place_type<std::string>, (record.*Get)());
            } else {
                return FieldValue(std::in_place_type<int64_t>,
                                  static_cast<int64_t>((record.*Get)()));
            }
        },
        [](I& record, const FieldValue& value) {
            if constexpr (std::is_same_v<V, std::string>) {
                const auto* text = std::get_if<std::string>(&value);
                (record.*Set)(text != nullptr ? *text : std::string());
            } else {
                const auto* number = std::get_if<int64_t>(&value);
                const int64_t whole = number != nullptr ? *number : 0;
                if constexpr (std::is_same_v<V, bool>) {
                    (record.*Set)(whole != 0);
                } else {
                    (record.*Set)(static_cast<V>(whole));
                }
            }
        },
    };
}

// Copies every listed field (the stored ones and the client-side ones alike).
template <class I>
void CopyFields(std::span<const RecordField<I>> fields, const std::type_identity_t<I>& from,
                std::type_identity_t<I>& to) {
    for (const auto& field : fields) field.set(to, field.get(from));
}

}  // namespace vantorra::player

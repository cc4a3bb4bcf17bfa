// What makes a type a stored document: its key, its JSON form and, optionally, its player id.
#pragma once

#include <concepts>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vantorra::engine {

// By default a document describes itself with members:
//
//     struct Hero {
//         const std::string& Id() const;          // the key: unique in its collection
//         const std::string& PlayerId() const;    // optional: the owner, indexed
//         nlohmann::json ToJson() const;
//         static Hero FromJson(const nlohmann::json&);
//     };
//
// A type that cannot have those members gets a specialisation of DocumentTraits instead. Key and
// PlayerId may return a string, a reference to one or a view into the document.
template <class T>
struct DocumentTraits {
    static decltype(auto) Key(const T& doc) requires requires { doc.Id(); }
    { return doc.Id(); }
    static decltype(auto) PlayerId(const T& doc) requires requires { doc.PlayerId(); }
    { return doc.PlayerId(); }
    static nlohmann::json ToJson(const T& doc) requires requires { doc.ToJson(); }
    { return doc.ToJson(); }
    static T FromJson(const nlohmann::json& json) requires requires { T::FromJson(json); }
    { return T::FromJson(json); }
};

template <class T>
concept Document = std::copy_constructible<T> &&
    requires(const T& doc, const nlohmann::json& json) {
    { DocumentTraits<T>::Key(doc) } -> std::convertible_to<std::string_view>;
    { DocumentTraits<T>::ToJson(doc) } -> std::convertible_to<nlohmann::json>;
    { DocumentTraits<T>::FromJson(json) } -> std::convertible_to<T>;
};

// A document that belongs to one player: its collection keeps an index by player id.
template <class T>
concept PlayerDocument = Document<T> && requires(const T& doc) {
    { DocumentTraits<T>::PlayerId(doc) } -> std::convertible_to<std::string_view>;
};

}  // namespace vantorra::engine

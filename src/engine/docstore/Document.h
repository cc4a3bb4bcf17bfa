// What makes a type a stored document: its key, its JSON form and, optionally, its player id.
#pragma once

#include <concepts>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/docstore/DocumentFields.h"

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
// A FromJson written as a template over Field<V>() (DocumentFields.h) also reads documents
// without building a JSON value first, which makes finds of many documents much cheaper.
//
// A type that cannot have those members gets a specialisation of DocumentTraits instead. Key and
// PlayerId may return a string, a reference to one or a view into the document.
namespace document_members {
template <class T>
concept Id = requires(const T& doc) {
    doc.Id();
};
template <class T>
concept PlayerId = requires(const T& doc) {
    doc.PlayerId();
};
template <class T>
concept ToJson = requires(const T& doc) {
    doc.ToJson();
};
template <class T, class Json>
concept FromJson = requires(const Json& json) {
    T::FromJson(json);
};
}  // namespace document_members

template <class T>
struct DocumentTraits {
    static decltype(auto) Key(const T& doc) requires document_members::Id<T> { return doc.Id(); }
    static decltype(auto) PlayerId(const T& doc) requires document_members::PlayerId<T> {
        return doc.PlayerId();
    }
    static nlohmann::json ToJson(const T& doc) requires document_members::ToJson<T> {
        return doc.ToJson();
    }
    static T FromJson(const nlohmann::json& json) requires
        document_members::FromJson<T, nlohmann::json> {
        return T::FromJson(json);
    }
    static T FromFields(const DocumentFields& fields) requires
        document_members::FromJson<T, DocumentFields> {
        return T::FromJson(fields);
    }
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

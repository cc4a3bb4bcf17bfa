// A parsed content file held in one arena: values, member lists and texts are carved out of a few
// large blocks, so a file of ten thousand items parses without a heap call per value and is freed
// in a handful of calls. The value type answers the part of nlohmann::json's interface the readers
// use (is_string(), get<std::string>(), find(), items(), ...), so a reader reads either the same
// way.
//
// Objects keep their members sorted by key with the last of repeated keys winning, the order and
// the choice nlohmann's tree-ordered objects make: messages about unknown fields come out in the
// same order as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace vantorra::data::loader {

class JsonDocument;
class JsonValue;

namespace json_detail {

// What sits in front of the characters of every text of a document: the document, to keep a
// std::string copy in when a reader asks for a reference to one, and that copy.
struct TextHeader {
    JsonDocument* document;
    mutable const std::string* copy;
};

}  // namespace json_detail

class JsonValue {
public:
    enum class value_t : uint8_t {
        null,
        object,
        array,
        string,
        boolean,
        number_integer,
        number_unsigned,
        number_float,
    };
    struct Member;
    class const_iterator;
    class Item;
    class ItemRange;

    value_t type() const { return type_; }
    bool is_null() const { return type_ == value_t::null; }
    bool is_object() const { return type_ == value_t::object; }
    bool is_array() const { return type_ == value_t::array; }
    bool is_string() const { return type_ == value_t::string; }
    bool is_boolean() const { return type_ == value_t::boolean; }
    bool is_number_integer() const {
        return type_ == value_t::number_integer || type_ == value_t::number_unsigned;
    }
    bool is_number_unsigned() const { return type_ == value_t::number_unsigned; }
    bool is_number_float() const { return type_ == value_t::number_float; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    bool is_primitive() const { return !is_object() && !is_array(); }
    bool is_structured() const { return is_object() || is_array(); }

    // Entries of a list or members of an object; 1 for any other value but null (as nlohmann
    // counts them).
    size_t size() const;
    bool empty() const { return size() == 0; }

    // The text of a string value ("" for any other value).
    std::string_view Text() const {
        if (type_ != value_t::string) return {};
        const auto* header = static_cast<const json_detail::TextHeader*>(data_.pointer);
        return std::string_view(reinterpret_cast<const char*>(header + 1), size_);
    }
    // The entries of a list / the members of an object, in key order (nullptr for any other
    // value).
    const JsonValue* Elements() const {
        return type_ == value_t::array ? static_cast<const JsonValue*>(data_.pointer) : nullptr;
    }
    const Member* Members() const {
        return type_ == value_t::object ? static_cast<const Member*>(data_.pointer) : nullptr;
    }
    // The member `key` of an object, or nullptr.
    const JsonValue* Find(std::string_view key) const;

    // Entry `index` of a list; the caller keeps it below size().
    const JsonValue& operator[](size_t index) const { return Elements()[index]; }
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const { return Find(key) != nullptr; }
    const_iterator begin() const;
    const_iterator end() const;
    // Key and value of each member of an object (nothing for any other value).
    ItemRange items() const;

    // The value as T: a text, true/false or a number (converted between the number kinds). A
    // value of another kind gives T's empty value where nlohmann would throw; the readers check
    // the kind first.
    template <class T>
    T get() const;
    // `const std::string&` of a text value, kept by the document while it lives.
    template <class T>
    T get_ref() const;

private:
    friend class JsonParser;
    friend class JsonDocument;

    const std::string& TextRef() const;
    const Member* FindMember(std::string_view key) const;

    union {
        const void* pointer;
        bool boolean;
        int64_t integer;
        uint64_t unsignedInteger;
        double number;
    } data_{nullptr};
    uint32_t size_ = 0;
    value_t type_ = value_t::null;
};

struct JsonValue::Member {
    JsonValue key;  // always a text
    JsonValue value;
};

// Walks the entries of a list or the members of an object (and stands for the end of a find).
class JsonValue::const_iterator {
public:
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using reference = const JsonValue&;
    using pointer = const JsonValue*;

    const_iterator() = default;
    const JsonValue& operator*() const { return member_ != nullptr ? member_->value : *element_; }
    const JsonValue* operator->() const { return &**this; }
    const_iterator& operator++() {
        if (member_ != nullptr) {
            ++member_;
        } else {
            ++element_;
        }
        return *this;
    }
    bool operator==(const const_iterator& other) const {
        return member_ == other.member_ && element_ == other.element_;
    }
    // The key of the member this stands at (an object's iterator only).
    const std::string& key() const { return member_->key.TextRef(); }
    const JsonValue& value() const { return **this; }

private:
    friend class JsonValue;
    const Member* member_ = nullptr;
    const JsonValue* element_ = nullptr;
};

// One member as items() gives it: `for (const auto& [key, value] : object.items())`.
class JsonValue::Item {
public:
    explicit Item(const Member* member) : member_(member) {}
    const std::string& key() const { return member_->key.TextRef(); }
    const JsonValue& value() const { return member_->value; }
    template <size_t N>
    decltype(auto) get() const {
        if constexpr (N == 0) {
            return key();
        } else {
            return value();
        }
    }

private:
    const Member* member_;
};

class JsonValue::ItemRange {
public:
    class iterator {
    public:
        explicit iterator(const Member* at) : at_(at) {}
        Item operator*() const { return Item(at_); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const Member* at_;
    };
    ItemRange(const Member* first, const Member* last) : first_(first), last_(last) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(last_); }

private:
    const Member* first_;
    const Member* last_;
};

template <class T>
T JsonValue::get() const {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(Text());
    } else if constexpr (std::is_same_v<T, bool>) {
        return type_ == value_t::boolean && data_.boolean;
    } else {
        static_assert(std::is_arithmetic_v<T>, "a text, true/false or a number");
        switch (type_) {
            case value_t::number_integer:
                return static_cast<T>(data_.integer);
            case value_t::number_unsigned:
                return static_cast<T>(data_.unsignedInteger);
            case value_t::number_float:
                return static_cast<T>(data_.number);
            default:
                return T{};
        }
    }
}

template <class T>
T JsonValue::get_ref() const {
    static_assert(std::is_same_v<T, const std::string&>, "only texts are held by reference");
    return TextRef();
}

// One parsed file. It stays where it was made (values point back at it) and frees everything at
// once.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Parses `text` as one strict JSON value (RFC 8259: no comments, no trailing commas, UTF-8
    // checked, an optional byte order mark); false when it is malformed, leaving a null root.
    // Numbers read as nlohmann reads them: whole numbers without a sign as unsigned, with one as
    // signed, either as a decimal once out of range; a decimal beyond any double is malformed.
    bool Parse(std::string_view text);
    const JsonValue& Root() const { return root_; }

private:
    friend class JsonParser;
    friend class JsonValue;

    struct FreeBlock {
        void operator()(std::byte* block) const { std::free(block); }
    };
    // A block of at least `size` bytes; `size` becomes what it holds.
    static std::unique_ptr<std::byte[], FreeBlock> NewBlock(size_t& size);
    void* Allocate(size_t bytes);
    const std::string& Keep(std::string_view text);
    void Clear();

    JsonValue root_;
    std::vector<std::unique_ptr<std::byte[], FreeBlock>> blocks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t nextBlock_ = 0;
    // std::string copies handed out by get_ref and items(); a deque keeps their addresses.
    std::deque<std::string> copies_;
};

}  // namespace vantorra::data::loader

template <>
struct std::tuple_size<vantorra::data::loader::JsonValue::Item>
    : std::integral_constant<size_t, 2> {};
template <>
struct std::tuple_element<0, vantorra::data::loader::JsonValue::Item> {
    using type = const std::string&;
};
template <>
struct std::tuple_element<1, vantorra::data::loader::JsonValue::Item> {
    using type = const vantorra::data::loader::JsonValue&;
};

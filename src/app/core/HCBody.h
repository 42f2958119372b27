#pragma once
// The typed face of a decoded record: the message generator makes one class per body type, derived from
// HCBody, with one accessor per field of the .proto file, so a handler reads `body.Score()` and a field
// name the file does not declare fails to compile. Each accessor reads through HCFields: a missing or
// mistyped field gives the default (the proto default, or the one the caller passes).
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/core/HCFields.h"

class HCBody {
public:
    explicit HCBody(const HCFields::Json& record) : record_(&record) {}
    // A body only looks at a record that outlives it.
    explicit HCBody(HCFields::Json&&) = delete;

    // The record as it was decoded.
    const HCFields::Json& json() const { return *record_; }

protected:
    const HCFields::Json& field(std::string_view key) const { return HCFields::field(*record_, key); }

private:
    const HCFields::Json* record_;
};

namespace HCFields {

// A scalar field value read as T: an integer of T's width, a flag, a text or a number.
template <class T>
T valueAs(const Json& value, std::string_view key, T fallback) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean()) return value.get<bool>();
        if (!value.is_null()) refused(key, "not a boolean", value);
        return fallback;
    } else if constexpr (std::is_integral_v<T>) {
        return integerOf<T>(value, key, fallback);
    } else if constexpr (std::is_same_v<T, double>) {
        if (value.is_number()) return value.get<double>();
        if (!value.is_null()) refused(key, "not a number", value);
        return fallback;
    } else {
        static_assert(std::is_same_v<T, std::string>, "a scalar field type of a body");
        if (value.is_string()) return value.get<std::string>();
        if (!value.is_null()) refused(key, "not a text", value);
        return fallback;
    }
}

// A value read as T with T's default; a body over a value that is not a record sees an empty one.
template <class T>
T valueAs(const Json& value, std::string_view key) {
    if constexpr (std::is_base_of_v<HCBody, T>) {
        static const Json none = Json::object();
        if (value.is_object()) return T(value);
        if (!value.is_null()) refused(key, "not a record", value);
        return T(none);
    } else {
        return valueAs<T>(value, key, T{});
    }
}

}  // namespace HCFields

// A repeated field: its elements read as T, each checked; an index past the end reads as the default.
template <class T>
class HCBodyList {
public:
    HCBodyList(const HCFields::Json& list, std::string_view key) : list_(&list), key_(key) {}
    explicit HCBodyList(HCFields::Json&&, std::string_view) = delete;

    std::size_t size() const { return list_->is_array() ? list_->size() : 0; }
    bool empty() const { return size() == 0; }
    T operator[](std::size_t i) const {
        static const HCFields::Json none;
        return HCFields::valueAs<T>(i < size() ? (*list_)[i] : none, key_);
    }
    const HCFields::Json& json() const { return *list_; }

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        iterator(const HCBodyList* list, std::size_t at) : list_(list), at_(at) {}
        T operator*() const { return (*list_)[at_]; }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const HCBodyList* list_;
        std::size_t at_;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

private:
    const HCFields::Json* list_;
    std::string_view key_;
};

// The field names of one body type, as the generator wrote them from its .proto declaration.
struct HCBodyFields {
    std::string_view type;  // "logon.message.ReplyUserInfo"
    std::span<const std::string_view> fields;
};

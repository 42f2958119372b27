#pragma once
// The identity of a callback, for removal by (target, function): std::function has none, so every
// registration carries a key made of the object it acts on and a value naming the function. A member
// function is named by its pointer's bytes and type, a free function by its address, a lambda by a
// number its owner chooses. Two keys made the same way from the same object and function are equal.
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class HCCallbackKey {
public:
    HCCallbackKey() = default;

    template <class T, class Fn>
    requires std::is_member_function_pointer_v<Fn>
    static HCCallbackKey member(const T* target, Fn fn) {
        static_assert(sizeof fn <= kMaxBytes);
        return fromBytes(target, typeid(Fn), &fn, sizeof fn);
    }
    template <class Fn>
    requires std::is_function_v<Fn>
    static HCCallbackKey function(Fn* fn, const void* target = nullptr) {
        return fromBytes(target, typeid(Fn*), &fn, sizeof fn);
    }
    // For a lambda: its owner and a number that tells the owner's lambdas apart.
    static HCCallbackKey named(const void* target, std::uint64_t id) {
        return fromBytes(target, typeid(NamedTag), &id, sizeof id);
    }

    const void* target() const { return target_; }
    bool empty() const { return type_ == std::type_index(typeid(void)); }
    bool operator==(const HCCallbackKey&) const = default;

private:
    struct NamedTag {};
    static constexpr std::size_t kMaxBytes = 2 * sizeof(void*);

    static HCCallbackKey fromBytes(const void* target, const std::type_info& type, const void* bytes,
                                   std::size_t size) {
        HCCallbackKey key;
        key.target_ = target;
        key.type_ = std::type_index(type);
        std::memcpy(key.fn_.data(), bytes, size < kMaxBytes ? size : kMaxBytes);
        return key;
    }

    const void* target_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    std::array<unsigned char, kMaxBytes> fn_{};
};

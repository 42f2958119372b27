#pragma once
// The answer of a check on what the player typed: the accepted value, or the refusal that the caller
// shows (checks never open prompts themselves).
#include <optional>
#include <string>
#include <utility>

template <class T>
struct HCChecked {
    std::optional<T> value;
    std::string refusal;  // the alert's text; empty when accepted

    static HCChecked accepted(T v) { return {std::move(v), {}}; }
    static HCChecked refused(std::string text) { return {std::nullopt, std::move(text)}; }
    bool ok() const { return value.has_value(); }
};

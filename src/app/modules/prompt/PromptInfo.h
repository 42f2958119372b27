#pragma once
// What a caller asks of a prompt; every field is optional and is copied over the prompt's defaults.
#include <any>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The horizontal alignment of an alert's message.
enum class PromptAlignment { Left, Center, Right };

struct PromptPoint {
    float x = 0;
    float y = 0;
};

struct PromptInfo {
    using Callback = std::function<void(const std::any& param)>;

    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> confirmValue;
    std::optional<std::string> backValue;
    std::optional<bool> enableCancel;
    Callback doneFun;
    std::any doneFunParam;
    Callback backFun;
    std::any backFunParam;
    // Called once when the prompt closes, however it closes (a button, a tap outside, the back key, the
    // scene going), after the view has left; given no param.
    Callback closeFun;
    // The back key acts as the Back button (backFun, then close) instead of only closing: for an alert
    // whose every way out must lead somewhere.
    std::optional<bool> backKeyActs;
    std::optional<double> timeout;
    std::optional<double> time;
    std::optional<PromptPoint> position;
    std::optional<nlohmann::ordered_json> score;  // text or number
    std::optional<bool> showInfo;

    // This record's given fields copied over `defaults`.
    PromptInfo mergedOver(PromptInfo defaults) const;
};

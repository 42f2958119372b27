/*
 * Builds the record a view works from: a field that was given replaces the default, and one that
 * was not leaves it.
 */
#include "app/modules/prompt/PromptInfo.h"

PromptInfo PromptInfo::mergedOver(PromptInfo defaults) const {
    // Optionals and callbacks both test false when empty. A given false or 0 still wins, because
    // the optional is tested and not its value.
    auto take = [](auto& into, const auto& given) {
        if (given) into = given;
    };
    take(defaults.title, title);
    take(defaults.content, content);
    take(defaults.confirmValue, confirmValue);
    take(defaults.backValue, backValue);
    take(defaults.enableCancel, enableCancel);
    take(defaults.doneFun, doneFun);
    if (doneFunParam.has_value()) defaults.doneFunParam = doneFunParam;
    take(defaults.backFun, backFun);
    if (backFunParam.has_value()) defaults.backFunParam = backFunParam;
    take(defaults.closeFun, closeFun);
    take(defaults.backKeyActs, backKeyActs);
    take(defaults.timeout, timeout);
    take(defaults.time, time);
    take(defaults.position, position);
    take(defaults.score, score);
    take(defaults.showInfo, showInfo);
    return defaults;
}

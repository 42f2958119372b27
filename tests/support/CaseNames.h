#pragma once
// Names for the cases of parameterised suites, the same in every build: CTest lists them and a failure
// names its case by them. Each case type also gets a PrintTo, so that a failure prints the case rather
// than its bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace casenames {

// The text as a test name: ASCII letters and digits kept, a minus sign before a number spelt "minus"
// (so -1 and 1 differ), every other run of characters one '_'.
inline std::string identifier(std::string_view text) {
    auto alnum = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool minus = c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
                           (i == 0 || !alnum(static_cast<unsigned char>(text[i - 1])));
        if (alnum(c)) {
            name += static_cast<char>(c);
        } else if (minus) {
            if (!name.empty() && name.back() != '_') name += '_';
            name += "minus";
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "case" : name;
}

// The case's own `name`.
struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return identifier(info.param.name);
    }
};

// What the case's PrintTo writes.
struct ByPrint {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return identifier(::testing::PrintToString(info.param));
    }
};

}  // namespace casenames

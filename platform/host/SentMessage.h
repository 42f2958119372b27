#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace host {

// One hostSendMessage as the client made it.
struct SentMessage {
    int mainCmd = 0;
    int subCmd = 0;
    std::string body;
    std::optional<std::size_t> length;
};

}  // namespace host

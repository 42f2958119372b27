#pragma once
// Runs an engine callback so that nothing it throws escapes: the error is logged and the frame goes on.
#include <exception>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

template <class F>
bool guarded(const char* where, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        HC_LOG(Error) << where << " failed: " << e.what();
    } catch (...) {
        HC_LOG(Error) << where << " failed: unknown exception";
    }
    return false;
}

}  // namespace engine

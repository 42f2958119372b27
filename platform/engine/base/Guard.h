#pragma once
// Runs an engine callback so that nothing it throws escapes: the error goes to the callback error
// handler and the frame goes on.
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// Receives the error of a failed callback: where the engine called it ("widget click callback") and the
// error's text. The program hosting the engine may put its own in place; without one the error is
// written to the log as "<where> failed: <message>".
using CallbackErrorHandler = std::function<void(const std::string& where, const std::string& message)>;

// An empty handler puts the default back.
void setCallbackErrorHandler(CallbackErrorHandler handler);
void reportCallbackError(const std::string& where, const std::string& message);

template <class F>
bool guarded(const char* where, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        reportCallbackError(where, e.what());
    } catch (...) {
        reportCallbackError(where, "unknown exception");
    }
    return false;
}

}  // namespace engine

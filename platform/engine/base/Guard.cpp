#include "engine/base/Guard.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

CallbackErrorHandler& installed() {
    static CallbackErrorHandler handler;
    return handler;
}

}  // namespace

void setCallbackErrorHandler(CallbackErrorHandler handler) {
    installed() = std::move(handler);
}

void reportCallbackError(const std::string& where, const std::string& message) {
    // A handler that fails itself must not take the frame down with it.
    if (const CallbackErrorHandler& handler = installed()) {
        try {
            handler(where, message);
            return;
        } catch (...) {
        }
    }
    HC_LOG(Error) << where << " failed: " << message;
}

}  // namespace engine

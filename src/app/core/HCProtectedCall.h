#pragma once
// The protective call around every timer callback, message callback and host entry point: an error
// is written to the log by GameBufTrack and goes no further.
#include <exception>
#include <string>
#include <utility>

// The error handler of every protective call (and of the host entry points): writes the text to the log.
void GameBufTrack(const std::string& errorText);

// Runs fn; true when it returned normally.
template <class Fn>
bool HCProtectedCall(Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& error) {
        GameBufTrack(error.what());
    } catch (...) {
        GameBufTrack("unknown error");
    }
    return false;
}

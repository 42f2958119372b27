#pragma once
// The protective call around every timer callback, message callback and host entry point: an error
// is written to the log by GameBufTrack and goes no further.
#include <exception>
#include <string>
#include <utility>

// The error handler of the timers', message callbacks' and host entry points' protective calls: writes
// the text to the log.
void GameBufTrack(const std::string& errorText);

// Logs the error between two dashed lines, with the traceback of the calls that were active, and
// returns the message.
std::string onScriptError(const std::string& message, const std::string& traceback);

// The error handler of the calls the engine makes into the client (click handlers among them), and of
// start-up: the top-level handler onScriptError, with `where` as the traceback of the failed call.
void HCScriptError(const std::string& where, const std::string& errorText);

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

// Runs fn as a call from the engine; true when it returned normally.
template <class Fn>
bool HCEngineCall(const std::string& where, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& error) {
        HCScriptError(where, error.what());
    } catch (...) {
        HCScriptError(where, "unknown error");
    }
    return false;
}

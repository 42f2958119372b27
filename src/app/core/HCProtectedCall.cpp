/*
 * Writes script errors to the log, framed by dashes when they come with a traceback.
 */
#include "app/core/HCProtectedCall.h"

#include "engine/base/Log.h"

void GameBufTrack(const std::string& errorText) {
    HC_LOG(Error) << errorText;
}

std::string onScriptError(const std::string& message, const std::string& traceback) {
    const std::string dashes(40, '-');
    HC_LOG(Error) << dashes;
    HC_LOG(Error) << "SCRIPT ERROR: " << message << '\n';
    HC_LOG(Error) << traceback;
    HC_LOG(Error) << dashes;
    return message;
}

void HCScriptError(const std::string& where, const std::string& errorText) {
    // The place given becomes the single entry of a traceback built here; the returned message is
    // not needed.
    onScriptError(errorText, "stack traceback:\n\t" + where);
}

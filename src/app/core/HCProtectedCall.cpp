#include "app/core/HCProtectedCall.h"

#include "app/utils/HCUtilsUnicode.h"
#include "engine/base/Log.h"

void GameBufTrack(const std::string& errorText) {
    HC_LOG(Error) << errorText;
}

void HCScriptError(const std::string& where, const std::string& errorText) {
    onScriptError(errorText, "stack traceback:\n\t" + where);
}

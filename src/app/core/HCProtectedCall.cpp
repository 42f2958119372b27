#include "app/core/HCProtectedCall.h"

#include "engine/base/Log.h"

void GameBufTrack(const std::string& errorText) {
    HC_LOG(Error) << errorText;
}

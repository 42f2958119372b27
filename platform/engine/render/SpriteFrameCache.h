#pragma once
// Sprite frames by name, from our JSON sprite sheets (docs/sprite-sheet-format.md).
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads a sheet and its image once; false (and one log line naming the file) when it cannot be read.
    bool addSpriteFramesWithFile(std::string_view sheet);
    // Parses sheet text; `sheetPath` locates the image. Errors name the sheet.
    bool addSpriteFramesWithJson(std::string_view text, const std::string& sheetPath,
                                 std::string* error = nullptr);
    void removeSpriteFramesFromFile(std::string_view sheet);
    bool isSheetLoaded(std::string_view sheet) const { return sheets_.count(std::string(sheet)) != 0; }

    // The frame, or null; a missing frame is logged once per name.
    SpriteFramePtr getSpriteFrame(std::string_view name);
    // Like getSpriteFrame, without the log line.
    SpriteFramePtr findSpriteFrame(std::string_view name) const;
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    void removeAll();

private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFramePtr, std::less<>> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet -> its frame names
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine

/*
 * Turns JSON sprite sheets into frames looked up by name. Loading by file resolves the path, reads
 * the text and hands it to the JSON loader, which checks every entry, asks TextureCache for the
 * sheet's image, and then stores the frames, all sharing that one texture. A second map remembers
 * which names each sheet brought in, so a sheet can be removed as a whole. Lookups return shared
 * pointers, so a frame dropped from the cache lives on while something still holds it.
 */
#include "engine/render/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view sheet) {
    const std::string key(sheet);
    // Checked under the name as asked, before any path lookup, so repeated loads cost one map
    // search.
    if (sheets_.count(key)) return true;
    auto& files = FileUtils::instance();
    const std::string path = files.fullPathForFilename(key);
    if (path.empty()) {
        // The prefix keeps sheet names apart from frame names, which getSpriteFrame records in the
        // same set.
        if (reported_.insert("sheet:" + key).second) {
            HC_LOG(Warn) << "sprite sheet " << key << " is missing";
        }
        return false;
    }
    std::string error;
    if (!addSpriteFramesWithJson(files.getStringFromFile(path), path, &error)) {
        if (reported_.insert("sheet:" + key).second) {
            HC_LOG(Error) << "sprite sheet " << path << ": " << error;
        }
        return false;
    }
    // Registered under the name it was asked by, so removal by that name works.
    if (key != path) {
        // The JSON loader filed the names under the resolved path. When both names are equal this
        // must be skipped, or the erase would drop the list just stored.
        sheets_[key] = std::move(sheets_[path]);
        sheets_.erase(path);
    }
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithJson(std::string_view text, const std::string& sheetPath,
                                               std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The false argument turns exceptions off, so bad text comes back as a discarded value.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not JSON");
    auto framesIt = doc.find("frames");
    if (framesIt == doc.end() || !framesIt->is_object()) return fail("no \"frames\" object");
    auto imageIt = doc.find("image");
    if (imageIt == doc.end() || !imageIt->is_string()) return fail("no \"image\" name");
    // Keeps the trailing slash: "ui/menu.json" gives "ui/". With no slash, rfind's npos plus 1
    // wraps to 0 and the folder is empty, leaving the image name as written.
    const std::string folder = sheetPath.substr(0, sheetPath.rfind('/') + 1);
    const std::string imageName = imageIt->get<std::string>();
    const std::string imagePath = FileUtils::isAbsolute(imageName) ? imageName : folder + imageName;

    // Read every frame first: a sheet with a bad frame still loads its good ones.
    struct Entry {
        std::string name;
        SpriteFrame frame;
    };
    std::vector<Entry> entries;
    std::string skipped;
    int extentW = 0, extentH = 0;
    for (const auto& [name, f] : framesIt->items()) {
        // An absent field yields the fallback; one that is present but not a number also clears
        // `ok`, which rejects the whole frame below.
        auto integer = [&f](const char* k, int fallback, bool& ok) {
            auto it = f.find(k);
            if (it == f.end()) return fallback;
            if (!it->is_number()) ok = false;
            return it->is_number() ? it->get<int>() : fallback;
        };
        bool ok = f.is_object();
        if (!ok) {
            skipped += " " + name;
            continue;
        }
        SpriteFrame frame;
        const int x = integer("x", 0, ok), y = integer("y", 0, ok);
        // The fallback of -1 makes a missing width or height fail the check below, while an
        // explicit 0 passes.
        const int w = integer("w", -1, ok), h = integer("h", -1, ok);
        frame.rotated = f.value("rotated", false);
        frame.offset = {static_cast<float>(integer("offsetX", 0, ok)),
                        static_cast<float>(integer("offsetY", 0, ok))};
        // Without a source size the frame counts as untrimmed, its original size being w x h.
        const int sw = integer("sourceW", w, ok), sh = integer("sourceH", h, ok);
        if (!ok || w < 0 || h < 0) {
            skipped += " " + name;
            continue;
        }
        frame.rect =
            Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
        frame.originalSize = Size(static_cast<float>(sw), static_cast<float>(sh));
        frame.name = name;
        // A rotated frame lies on its side in the sheet, so its sides swap: x 10, w 30, h 50
        // reaches to 60 across, not 40.
        extentW = std::max(extentW, x + (frame.rotated ? h : w));
        extentH = std::max(extentH, y + (frame.rotated ? w : h));
        entries.push_back({name, frame});
    }
    // A missing sheet image still gives frames of the right sizes, over a placeholder as large as the sheet.
    auto texture = TextureCache::instance().addImage(
        imagePath, Size(static_cast<float>(std::max(extentW, 1)), static_cast<float>(std::max(extentH, 1))));
    // Registered even when every frame was skipped, so the sheet counts as loaded and is not
    // parsed again by file.
    auto& names = sheets_[sheetPath];
    for (auto& e : entries) {
        e.frame.texture = texture;
        frames_[e.name] = std::make_shared<SpriteFrame>(std::move(e.frame));
        names.push_back(e.name);
    }
    if (!skipped.empty()) {
        HC_LOG(Error) << "sprite sheet " << sheetPath << ": frames with bad numbers skipped:" << skipped;
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view sheet) {
    auto it = sheets_.find(std::string(sheet));
    if (it == sheets_.end()) return;
    for (const auto& name : it->second)
        frames_.erase(name);
    sheets_.erase(it);
}

SpriteFramePtr SpriteFrameCache::findSpriteFrame(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

SpriteFramePtr SpriteFrameCache::getSpriteFrame(std::string_view name) {
    auto frame = findSpriteFrame(name);
    if (!frame && reported_.insert(std::string(name)).second) {
        HC_LOG(Warn) << "sprite frame " << name << " is not loaded";
    }
    return frame;
}

void SpriteFrameCache::addSpriteFrame(SpriteFramePtr frame, const std::string& name) {
    frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine

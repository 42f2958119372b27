#pragma once
// Textures by file, loaded once and shared. A missing or broken image is answered with a placeholder of
// the asked size (64 x 64 when none is asked), logged once per file, never per frame.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // Never null. `placeholderSize` sizes the stand-in if the file cannot be shown.
    TexturePtr addImage(std::string_view name, Size placeholderSize = {});
    // The cached texture, or null; loads nothing.
    TexturePtr find(std::string_view name) const;
    // True once `name` was asked for and could not be loaded.
    bool isMissing(std::string_view name) const { return failed_.count(std::string(name)) != 0; }
    void preload(std::string_view name) { addImage(name); }
    void removeTexture(std::string_view name);
    void removeAll();
    // A stand-in for `name` at a size, shared by everyone asking the same.
    TexturePtr placeholder(std::string_view name, int width, int height);
    // The names whose stand-ins were drawn (their pixels made for a renderer), first drawn first: what a
    // screen shows in place of pictures it lacks. removeAll() forgets them.
    const std::vector<std::string>& placeholdersDrawn() const { return drawn_; }

    // Width and height from a PNG or JPEG header without decoding; false when the header is unreadable.
    static bool readImageSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);

private:
    TextureCache() = default;
    TexturePtr load(const std::string& name, const std::string& path, std::string& error);

    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::tuple<std::string, int, int>, TexturePtr> placeholders_;
    std::set<std::string> failed_;
    std::vector<std::string> drawn_;
};

}  // namespace engine

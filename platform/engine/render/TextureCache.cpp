/*
 * Loads images by name, shares them, and answers failures with placeholders. addImage looks among
 * the loaded textures, then among the known failures, and only then touches the disk through load.
 * What load does depends on the RenderMode flag: it either decodes at once or reads just the size
 * from the header and leaves decoding to the texture's first use. Placeholders live in their own
 * map, keyed by name and size, and note their name when their pixels are first made.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Placeholder.h"
#include "engine/render/RenderMode.h"

namespace engine {
namespace {

bool drawsPixelsFlag = false;

// Most significant byte first: 0x01 0x2C gives 300. The caller must make sure that `at + bytes`
// stays within the buffer.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

}  // namespace

bool RenderMode::drawsPixels() {
    return drawsPixelsFlag;
}
// Affects later loads only; textures already cached stay as they were made.
void RenderMode::setDrawsPixels(bool on) {
    drawsPixelsFlag = on;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

bool TextureCache::readImageSize(const std::vector<std::uint8_t>& b, int& width, int& height) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the first chunk's length and type (4 + 4), and the width
    // and height (4 + 4).
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin())) {
        if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
        width = static_cast<int>(bigEndian(b, 16, 4));
        height = static_cast<int>(bigEndian(b, 20, 4));
        return width > 0 && height > 0 && width <= 16384 && height <= 16384;
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        std::size_t at = 2;
        // The furthest byte read in a round is at + 8, the low byte of the width.
        while (at + 9 < b.size()) {
            if (b[at] != 0xFF) return false;
            const std::uint8_t marker = b[at + 1];
            // A marker may be preceded by extra 0xFF fill bytes; step over them one at a time.
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            const std::size_t length = bigEndian(b, at + 2, 2);
            // C4, C8 and CC fall inside the range of frame markers but carry no picture size.
            const bool isFrame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (isFrame) {
                // Height comes before width here, after the marker (2 bytes), the length (2) and
                // the sample precision (1).
                height = static_cast<int>(bigEndian(b, at + 5, 2));
                width = static_cast<int>(bigEndian(b, at + 7, 2));
                return width > 0 && height > 0;
            }
            // The length counts its own two bytes but not the marker's, so a segment at 2 with
            // length 16 is followed by one at 20.
            if (length < 2) return false;
            at += 2 + length;
        }
    }
    return false;
}

TexturePtr TextureCache::load(const std::string& name, const std::string& path, std::string& error) {
    auto bytes = FileUtils::readFileBytes(path);
    if (bytes.empty()) {
        error = "cannot read the file";
        return nullptr;
    }
    if (RenderMode::drawsPixels()) {
        // Decoding now names a broken file at load, not at some later frame.
        Image image = Image::decode(bytes, &error);
        if (image.empty()) return nullptr;
        return std::make_shared<Texture>(name, std::move(image));
    }
    int w = 0, h = 0;
    if (!readImageSize(bytes, w, h)) {
        Image image = Image::decode(bytes, &error);  // another format SDL2_image knows
        if (image.empty()) return nullptr;
        return std::make_shared<Texture>(name, std::move(image));
    }
    // The path is captured by value because the decode runs later, when a renderer first asks for
    // pixels. If that decode gives another size, Texture puts a placeholder in its box.
    return std::make_shared<Texture>(name, w, h, [path] { return Image::load(path); });
}

TexturePtr TextureCache::addImage(std::string_view name, Size placeholderSize) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    const std::string key(name);
    // Each side falls back on its own: a request of 200 x 0 becomes 200 x 64.
    const int pw = placeholderSize.width >= 1 ? static_cast<int>(placeholderSize.width) : 64;
    const int ph = placeholderSize.height >= 1 ? static_cast<int>(placeholderSize.height) : 64;
    // A known failure skips the disk and the log until removeAll forgets it; removeTexture does
    // not.
    if (failed_.count(key)) return placeholder(key, pw, ph);
    const std::string path = FileUtils::instance().fullPathForFilename(key);
    std::string error;
    TexturePtr texture = path.empty() ? nullptr : load(key, path, error);
    if (!texture) {
        failed_.insert(key);
        if (path.empty()) {
            HC_LOG(Warn) << "image " << key << " is missing; a placeholder stands in";
        } else {
            HC_LOG(Error) << "image " << path << " cannot be decoded (" << error
                          << "); a placeholder stands in";
        }
        return placeholder(key, pw, ph);
    }
    // Only images that loaded go in here, so find returns null for a name that has just a
    // placeholder.
    textures_.emplace(key, texture);
    return texture;
}

TexturePtr TextureCache::find(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) textures_.erase(it);
}

void TextureCache::removeAll() {
    textures_.clear();
    placeholders_.clear();
    failed_.clear();
    drawn_.clear();
}

TexturePtr TextureCache::placeholder(std::string_view name, int width, int height) {
    auto key = std::make_tuple(std::string(name), width, height);
    if (auto it = placeholders_.find(key); it != placeholders_.end()) return it->second;
    std::string label(name);
    auto texture = std::make_shared<Texture>(
        label, width, height,
        [label, width, height] {
            // Runs when the pixels are first needed. One name can have placeholders of several
            // sizes, hence the search before adding it; a vector keeps the order of first drawing.
            auto& drawn = instance().drawn_;
            if (std::find(drawn.begin(), drawn.end(), label) == drawn.end()) drawn.push_back(label);
            return makePlaceholder(label, width, height);
        },
        true);
    placeholders_.emplace(std::move(key), texture);
    return texture;
}

}  // namespace engine

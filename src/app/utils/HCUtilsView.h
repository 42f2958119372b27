#pragma once
// Node helpers every screen uses: images found by name over the open views' image folders, texture
// setters by image name, timeline animations of layout modules, frame animations, round avatars, lists
// over a recycling table view, grid layout, edit boxes and the nickname rules.
//
// The engine's node classes cannot grow methods here, so the operations the screens call "on" a sprite,
// a button or a panel take that node as their first argument.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HCServices.h"
#include "app/core/HCChecked.h"
#include "engine/actions/Animate.h"
#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

namespace engine {
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class EditBox;
class ImageView;
class LoadingBar;
class TableView;
class TableViewCell;
}  // namespace engine::ui
namespace layout {
struct Keyframe;
}  // namespace layout

// Where the grid of a panel starts and how it steps; kept on the panel once it uses the grid.
struct HCGridConfig {
    std::string startCorner = "left_top";  // "left|center|right" "_" "top|center|bottom"
    engine::Size cellSize{50, 50};
    engine::Vec2 positionSpacing{50, 50};  // a negative y steps rows downwards
    bool horizontalFirst = true;           // fill rows first
};

// The fields of HCGridConfig to change; those left empty keep their value.
struct HCGridChanges {
    std::optional<std::string> startCorner;
    std::optional<engine::Size> cellSize;
    std::optional<engine::Vec2> positionSpacing;
    std::optional<bool> horizontalFirst;
};

// Options of createTimelineAnimation; what is left out keeps its default.
struct HCTimelineOptions {
    int frameNumStart = 0;
    int frameNumEnd = 0;
    bool isForever = false;
    std::function<void(int frame, const std::string& eventName)> eventFrameCall;
};

class HCUtilsView : public std::enable_shared_from_this<HCUtilsView> {
public:
    // Userdata keys: a row item's element, a list view's table view and its rows, a panel's grid.
    static constexpr const char* kItemData = "itemData";
    static constexpr const char* kTableView = "tableView";
    static constexpr const char* kListData = "listData";
    static constexpr const char* kGridConfig = "hcGridConfig";

    // --- image folders
    // Registered by the open views, oldest first; a folder may appear more than once.
    std::vector<std::string> HCSpriteFrames;
    // Appends, duplicates included.
    static void addHCSpriteFrames(const std::string& folder);
    // Removes the first equal entry; nothing when there is none.
    static void removeHCSpriteFrames(const std::string& folder);
    // "folder/name+ext" for the first registered folder that holds the file; a miss is logged.
    static std::optional<std::string> findTexturePath(std::string_view name, std::string_view ext = ".png");

    // --- texture setters by image name; on a miss the node keeps what it had (false)
    static bool setHCTexture(engine::Sprite& sprite, std::string_view name, std::string_view ext = ".png");
    static bool loadHCTexture(engine::ui::ImageView& image, std::string_view name,
                              std::string_view ext = ".png");
    static bool loadHCTexture(engine::ui::LoadingBar& bar, std::string_view name,
                              std::string_view ext = ".png");
    static bool loadHCTextureNormal(engine::ui::Button& button, std::string_view name,
                                    std::string_view ext = ".png");
    static bool loadHCTexturePressed(engine::ui::Button& button, std::string_view name,
                                     std::string_view ext = ".png");
    static bool loadHCTextureDisabled(engine::ui::Button& button, std::string_view name,
                                      std::string_view ext = ".png");
    // Each state only for a name that is given and not "".
    static void loadHCTextures(engine::ui::Button& button, std::string_view normal,
                               std::string_view pressed = "", std::string_view disabled = "",
                               std::string_view ext = ".png");
    // A texture key of a timeline.
    static bool setHCTextureName(layout::Keyframe& key, std::string_view name, std::string_view ext = ".png");

    // --- node helpers
    // Descends by child names along "a/b/c" (empty parts skipped); null at the first missing step.
    static engine::NodePtr getHCChildByName(const engine::NodePtr& node, std::string_view path);
    // Deprecated: the engine's setVisible does the same.
    static void setHCDisplay(engine::Node& node, bool visible);

    // --- timeline animations of layout modules
    // Plays a fresh copy of the module on parent at pos, frames 0..lastFrame, looped or once, at z when
    // given. A once-played root leaves its parent 3 to 4 s after its "last" frame event, or after its
    // last frame when it has none; a looped one stays. Returns the root (null when the module fails).
    engine::NodePtr runAnimationFun(const engine::NodePtr& parent, const std::string& modulePath,
                                    engine::Vec2 pos = {}, int lastFrame = 20, bool loop = false,
                                    std::optional<int> z = std::nullopt);
    // Plays the module on parent as options say; the caller owns the root, nothing removes it.
    static engine::NodePtr createTimelineAnimation(const std::string& modulePath,
                                                   const engine::NodePtr& parent, engine::Vec2 pos,
                                                   const HCTimelineOptions& options = {});

    // --- frame animation from the images prefix0, prefix1 ... (frames found by name; misses left out)
    static std::shared_ptr<engine::Animate> createAnimation(const std::string& prefix, int count,
                                                            double delaySec, int start = 1);

    // --- round avatar: a 200 x 200 clipping node at pos on parent showing image through "touxiang1"
    // Returns the avatar sprite; touchDown runs when a touch begins on it (default: a log line).
    static std::shared_ptr<engine::Sprite> createClippingRound(const engine::NodePtr& parent,
                                                               engine::Vec2 pos, std::string_view image,
                                                               float stencilScale = 1, float imageScale = 1,
                                                               std::function<void()> touchDown = {});

    // --- lists
    using ListFill = std::function<void(const engine::NodePtr& item, const nlohmann::ordered_json& element,
                                        int index)>;  // index from 1
    using ListTouched = std::function<void(engine::ui::TableView& table,
                                           const std::shared_ptr<engine::ui::TableViewCell>& cell)>;
    // Shows data (a JSON array) in a table view that takes listView's place, one row per element, each a
    // copy of rowTemplate (a node a layout built); the table view is made on the first fill and reused.
    static std::shared_ptr<engine::ui::TableView> initListView(const engine::NodePtr& listView,
                                                               const nlohmann::ordered_json& data,
                                                               const engine::NodePtr& rowTemplate,
                                                               ListFill fill, ListTouched touched = {},
                                                               std::optional<float> rowHeight = std::nullopt);
    // One more row at the end of a list that initListView filled, the oldest rows dropped beyond maxRows;
    // costs the rows kept, not the rows ever added. False (nothing changed) for a list never filled.
    static bool appendListRow(const engine::NodePtr& listView, const nlohmann::ordered_json& element,
                              std::size_t maxRows);
    // Appends b's elements up to its first null; a null a becomes an empty array first.
    static nlohmann::ordered_json& arrayAddition(nlohmann::ordered_json& a, const nlohmann::ordered_json& b);
    // Empties an array in place; anything else is left alone.
    static void removeItem(nlohmann::ordered_json& list);

    // --- grid layout of a panel's children
    static HCGridConfig getHCDefaultGridConfig() { return {}; }
    static void setHCGridConfig(engine::Node& panel, const HCGridChanges& changes);
    static void addHCGridChild(engine::Node& panel, const engine::NodePtr& child);
    static void updateHCGrid(engine::Node& panel);

    // --- text input and nickname rules
    // A one-line edit box without background, black text and placeholder. Logs its event names only.
    static std::shared_ptr<engine::ui::EditBox> addEditBox(const engine::NodePtr& parent, engine::Size size,
                                                           engine::Vec2 pos, float fontSize,
                                                           const std::string& placeholder, int maxLength,
                                                           int z = 0);
    // Three bytes of 0x80 and above in a row count 2 (a Chinese character), any other byte 1.
    static int nickNameWidth(std::string_view name);
    // name when its width is at most 12; else the refusal "字符超过12位", for the caller's tip alert.
    static HCChecked<std::string> formatNickName(const std::string& name);
    // False when name holds ASCII punctuation, a control character or white space.
    static bool findIsSpecialCharacters(std::string_view name);
    // A nickname as a label shows it: unchanged when its width is at most 12, else cut to a width of 10
    // and followed by "…" (width 2), never inside a character. Reads no more of name than it shows.
    static std::string displayNickName(std::string_view name);

private:
    // The one-shot 1 s timer event that takes a finished root off its parent, unless either has gone.
    void armRemoval(std::weak_ptr<engine::Node> root, std::weak_ptr<engine::Node> parent);

    std::uint64_t nextRemovalId_ = 0;
};

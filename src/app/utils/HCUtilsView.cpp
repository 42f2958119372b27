/*
 * Helpers for building screens: image lookup, animations, round avatars, lists, grids and nickname
 * rules. Image names are resolved by one search over the registered folders, which the texture
 * setters, frame animations and avatars share, so a folder has to be registered before its images
 * can be found. Lists and grids keep their state in the node's own userData, where later calls
 * pick it up again from the node alone. Timelines that play once are taken out of the tree by a
 * timer of the effect service.
 */
#include "app/utils/HCUtilsView.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/HCGlobals.h"
#include "app/HCServices.h"
#include "app/core/HCCallbackKey.h"
#include "app/core/HCProtectedCall.h"
#include "app/core/HCStateMachine.h"
#include "app/utils/HCUtilsEffect.h"
#include "app/utils/HCUtilsMouse.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "host/HostServices.h"
#include "layout/Loader.h"
#include "layout/Timeline.h"

namespace {

constexpr const char* kLastEvent = "last";
// Set by makeRow and looked up again in a recycled cell, so both must use the same name.
constexpr const char* kRowName = "cell";
constexpr const char* kClickContextKey = "HCUtilsView.clickContext";
constexpr std::int64_t kRemovalPeriodMs = 1000;
constexpr std::int64_t kRemovalDelayMs = 3000;
// In the units of nickNameWidth: twelve ASCII letters or six three-byte characters.
constexpr int kNickNameMaxWidth = 12;
// Stands in when no row height is given and the template's own is below 2.
constexpr float kDefaultRowHeight = 50;

// A fresh tree and timeline of the module, or nothing (logged) when it cannot be built.
std::optional<layout::Created> buildModule(const std::string& modulePath, const char* who) {
    // A thrown error and a missing root both end as nullopt, so callers have one test to make and
    // never get a tree without a root.
    try {
        layout::Created created = layout::create(modulePath);
        if (created.root) return created;
        HC_LOG(Error) << who << ": module " << modulePath << " has no root";
    } catch (const std::exception& error) {
        HC_LOG(Error) << who << ": " << error.what();
    }
    return std::nullopt;
}

// A sprite of the image found by name; one that no folder holds shows the engine's placeholder.
std::shared_ptr<engine::Sprite> spriteByName(std::string_view name) {
    const auto path = HCUtilsView::findTexturePath(name);
    return engine::Sprite::create(path ? *path : std::string(name) + ".png");
}

bool isApplePlatform() {
    const std::string platform = services().HCHostBridge().platform();
    return platform == "iphone" || platform == "ipad";
}

// Gives the panel's own stored config, not a copy, so writes through the reference last. A slot
// that is empty or holds another type is first filled with the defaults, which keeps the second
// cast from returning null.
HCGridConfig& gridConfigOf(engine::Node& panel) {
    std::any& slot = panel.userData()[HCUtilsView::kGridConfig];
    if (!std::any_cast<HCGridConfig>(&slot)) slot = HCGridConfig{};
    return *std::any_cast<HCGridConfig>(&slot);
}

// A row item: a copy of the template whose direct children take the template's sizes.
engine::NodePtr makeRow(const engine::NodePtr& rowTemplate) {
    engine::NodePtr row = rowTemplate ? layout::clone(rowTemplate) : nullptr;
    if (!row) {
        HC_LOG(Error) << "initListView: the row template is no node of a layout; the row stays empty";
        row = engine::Node::create();
    } else {
        const auto& originals = rowTemplate->children();
        const auto& copies = row->children();
        // Code may have added children to the template that the copy lacks; then the pairs are unknown.
        if (copies.size() == originals.size()) {
            for (std::size_t i = 0; i < copies.size(); ++i)
                copies[i]->setContentSize(originals[i]->contentSize());
        }
    }
    // With anchor and position at zero the row's lower left corner lies on the cell's origin.
    row->setAnchorPoint({0, 0});
    row->setName(kRowName);
    row->setPosition({0, 0});
    return row;
}

}  // namespace

// --- image folders

void HCUtilsView::addHCSpriteFrames(const std::string& folder) {
    // The order of adding is the order of searching. Duplicates are kept, so a folder added twice
    // has to be removed twice.
    services().HCUtilsView().HCSpriteFrames.push_back(folder);
}

void HCUtilsView::removeHCSpriteFrames(const std::string& folder) {
    auto& folders = services().HCUtilsView().HCSpriteFrames;
    auto found = std::find(folders.begin(), folders.end(), folder);
    // Takes out the first equal entry only; the text must match exactly, a trailing "/" included.
    if (found != folders.end()) folders.erase(found);
}

// The first folder that holds the file wins, so an image in an earlier folder hides one of the
// same name in a later folder.
std::optional<std::string> HCUtilsView::findTexturePath(std::string_view name, std::string_view ext) {
    const std::string fileName = std::string(name) + std::string(ext);
    const engine::FileUtils& files = engine::FileUtils::instance();
    for (const std::string& folder : services().HCUtilsView().HCSpriteFrames) {
        // A folder given with its trailing "/" gets no second one.
        std::string candidate = folder;
        // An empty folder gets no "/", which leaves the bare file name instead of a path from the
        // root.
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        candidate += fileName;
        if (files.isFileExist(candidate)) return candidate;
    }
    HC_LOG(Warn) << "**********TexturePath: " << fileName << " not find.";
    return std::nullopt;
}

// --- texture setters

bool HCUtilsView::setHCTexture(engine::Sprite& sprite, std::string_view name, std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    // On a miss the sprite keeps the texture it has, and the false result tells the caller. The
    // loaders below follow the same rule.
    if (path) sprite.setTexture(*path);
    return path.has_value();
}

bool HCUtilsView::loadHCTexture(engine::ui::ImageView& image, std::string_view name, std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    if (path) image.loadTexture(*path);
    return path.has_value();
}

bool HCUtilsView::loadHCTexture(engine::ui::LoadingBar& bar, std::string_view name, std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    if (path) bar.loadTexture(*path);
    return path.has_value();
}

bool HCUtilsView::loadHCTextureNormal(engine::ui::Button& button, std::string_view name,
                                      std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    if (path) button.loadTextureNormal(*path);
    return path.has_value();
}

bool HCUtilsView::loadHCTexturePressed(engine::ui::Button& button, std::string_view name,
                                       std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    if (path) button.loadTexturePressed(*path);
    return path.has_value();
}

bool HCUtilsView::loadHCTextureDisabled(engine::ui::Button& button, std::string_view name,
                                        std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    if (path) button.loadTextureDisabled(*path);
    return path.has_value();
}

void HCUtilsView::loadHCTextures(engine::ui::Button& button, std::string_view normal,
                                 std::string_view pressed, std::string_view disabled, std::string_view ext) {
    // An empty name means "leave this state's image alone". The three states are looked up
    // separately, so one missing image does not keep the others from loading.
    if (!normal.empty()) loadHCTextureNormal(button, normal, ext);
    if (!pressed.empty()) loadHCTexturePressed(button, pressed, ext);
    if (!disabled.empty()) loadHCTextureDisabled(button, disabled, ext);
}

bool HCUtilsView::setHCTextureName(layout::Keyframe& key, std::string_view name, std::string_view ext) {
    const auto path = findTexturePath(name, ext);
    // The key gets the full path with folder and extension, not the short name that was passed in.
    if (path) key.name = *path;
    return path.has_value();
}

// --- node helpers

engine::NodePtr HCUtilsView::getHCChildByName(const engine::NodePtr& node, std::string_view path) {
    return node ? node->findByPath(path) : nullptr;
}

void HCUtilsView::setHCDisplay(engine::Node& node, bool visible) {
    HC_LOG(Warn) << "setHCDisplay is deprecated: use setVisible";
    node.setVisible(visible);
}

// --- timeline animations

engine::NodePtr HCUtilsView::runAnimationFun(const engine::NodePtr& parent, const std::string& modulePath,
                                             engine::Vec2 pos, int lastFrame, bool loop,
                                             std::optional<int> z) {
    if (!parent) return nullptr;
    // Built before the parent is touched, so a module that fails leaves the parent as it was.
    auto created = buildModule(modulePath, "runAnimationFun");
    if (!created) return nullptr;
    const engine::NodePtr root = created->root;
    const layout::TimelinePtr& timeline = created->animation;
    root->setPosition(pos);
    // A module without a timeline is still shown, but nothing arms its removal then, even when
    // loop is false.
    if (timeline) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, lastFrame, loop);
        if (!loop) {
            // Removal is armed once: by the "last" event, else by reaching the last frame.
            auto armed = std::make_shared<bool>(false);
            // This object has to be owned by a shared_ptr; otherwise the weak pointer is empty and
            // no removal gets armed.
            std::weak_ptr<HCUtilsView> self = weak_from_this();
            // Weak, because the callbacks are stored in the timeline that the root runs: a strong
            // pointer could keep the tree alive through its own animation.
            std::weak_ptr<engine::Node> weakRoot = root;
            std::weak_ptr<engine::Node> weakParent = parent;
            // Copied into both callbacks below. The flag sits behind a shared pointer so that the
            // copies see the same one, and a "last" event followed by the last frame starts a
            // single timer.
            auto arm = [armed, self, weakRoot, weakParent] {
                if (*armed) return;
                *armed = true;
                if (auto utils = self.lock()) utils->armRemoval(weakRoot, weakParent);
            };
            timeline->setFrameEventCallback([arm](int, const std::string& eventName) {
                HC_LOG(Info) << "eventName " << eventName;
                if (eventName == kLastEvent) arm();
            });
            // Covers timelines that carry no "last" event, whose root would otherwise stay in the
            // parent.
            timeline->setLastFrameCallback(arm);
        }
    }
    if (z) {
        parent->addChild(root, *z);
    } else {
        parent->addChild(root);
    }
    return root;
}

// The removal is left to a timer of the effect service, so the root outlives the callback that
// armed it. Weak pointers let the screen close in the meantime without being held up by the
// waiting timer.
void HCUtilsView::armRemoval(std::weak_ptr<engine::Node> root, std::weak_ptr<engine::Node> parent) {
    // Each root gets its own identity, so that one removal never cancels another.
    TimerHandler removal(HCCallbackKey::named(this, ++nextRemovalId_),
                         [root = std::move(root), parent = std::move(parent)](const std::any&) {
                             auto node = root.lock();
                             auto holder = parent.lock();
                             // A root that has already gone, or has been moved to another parent
                             // since, is left alone.
                             if (node && holder && node->parent() == holder) node->removeFromParent();
                         });
    services().HCUtilsEffect().addTimeListener(std::move(removal), kRemovalPeriodMs, kRemovalDelayMs, {},
                                               true);
}

engine::NodePtr HCUtilsView::createTimelineAnimation(const std::string& modulePath,
                                                     const engine::NodePtr& parent, engine::Vec2 pos,
                                                     const HCTimelineOptions& options) {
    // Unlike runAnimationFun, this arms no removal: the root stays until the caller takes it out,
    // also after a timeline that plays once.
    auto created = buildModule(modulePath, "createTimelineAnimation");
    if (!created) return nullptr;
    const engine::NodePtr root = created->root;
    root->setPosition(pos);
    // Without a parent the tree is in no scene yet, and the caller has to keep the returned root
    // and add it.
    if (parent) parent->addChild(root);
    if (const layout::TimelinePtr& timeline = created->animation) {
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(options.frameNumStart, options.frameNumEnd, options.isForever);
        if (options.eventFrameCall) timeline->setFrameEventCallback(options.eventFrameCall);
    }
    return root;
}

// --- frame animation

std::shared_ptr<engine::Animate> HCUtilsView::createAnimation(const std::string& prefix, int count,
                                                              double delaySec, int start) {
    std::vector<engine::SpriteFramePtr> frames;
    // Counts from 1 while the files count from 0, and count is the last number rather than the
    // amount: start 1 and count 3 load the images 0, 1 and 2, start 3 and count 3 load image 2
    // alone.
    for (int i = start; i <= count; ++i) {
        const auto path = findTexturePath(prefix + std::to_string(i - 1));
        // A missing image is left out, which makes the animation one frame shorter instead of
        // stopping it. If none is found, the animation has no frames.
        if (!path) continue;
        auto frame = std::make_shared<engine::SpriteFrame>();
        frame->texture = engine::TextureCache::instance().addImage(*path);
        frame->originalSize = frame->texture->contentSize();
        // The frame covers its whole texture, as each image is a file of its own and not a piece
        // of a sheet.
        frame->rect = engine::Rect({0, 0}, frame->originalSize);
        frame->name = *path;
        frames.push_back(std::move(frame));
    }
    auto animation = engine::Animation::create(std::move(frames), delaySec);
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(std::move(animation));
}

// --- round avatar

std::shared_ptr<engine::Sprite> HCUtilsView::createClippingRound(const engine::NodePtr& parent,
                                                                 engine::Vec2 pos, std::string_view image,
                                                                 float stencilScale, float imageScale,
                                                                 std::function<void()> touchDown) {
    auto clip = engine::ClippingNode::create();
    // The size fixes the centre at (100, 100), where the stencil and the avatar are both placed.
    // With the anchor in the middle, pos is therefore the centre of the picture.
    clip->setContentSize({200, 200});
    clip->setAnchorPoint({0.5f, 0.5f});
    clip->setPosition(pos);
    clip->setInverted(false);
    clip->setAlphaThreshold(0.01f);

    auto stencil = spriteByName("touxiang1");
    stencil->setPosition({100, 100});
    stencil->setScale(stencilScale);
    clip->setStencil(stencil);

    auto avatar = spriteByName(image);
    avatar->setPosition({100, 100});
    avatar->setScale(imageScale);
    clip->addChild(avatar);
    if (parent) parent->addChild(clip);

    // A parent that is itself a click context lends it to the avatar, so the binding lasts as long
    // as that parent does.
    auto context = std::dynamic_pointer_cast<HCClickContext>(parent);
    if (!context) {
        // A parent that is no view: the avatar keeps a context of its own alive.
        context = std::make_shared<HCClickContext>();
        // A binding calls nothing once its context has gone, so somebody has to own this one; the
        // avatar does, and the two end together.
        avatar->userData()[kClickContextKey] = context;
    }
    // The release handler is given although it only logs, because one left out would fall back to
    // the context's touchUp. The move handler is left out and does fall back to touchMove.
    services().HCUtilsMouse().addClick(
        avatar, context, [](HCClickContext&, const engine::NodePtr&) { HC_LOG(Info) << "touchEnd"; },
        [touchDown = std::move(touchDown)](HCClickContext&, const engine::NodePtr&) {
            if (touchDown) {
                touchDown();
            } else {
                HC_LOG(Info) << "touchBegin";
            }
        });
    // The avatar comes back, not the clip around it. Moving it shifts the picture under the
    // stencil; to move or remove the whole thing, use its parent.
    return avatar;
}

// --- lists

std::shared_ptr<engine::ui::TableView> HCUtilsView::initListView(const engine::NodePtr& listView,
                                                                 const nlohmann::ordered_json& data,
                                                                 const engine::NodePtr& rowTemplate,
                                                                 ListFill fill, ListTouched touched,
                                                                 std::optional<float> rowHeight) {
    if (!listView) return nullptr;

    const engine::Size listSize = listView->contentSize();
    // A height passed in is used as it is. Otherwise the template's counts: 80 stays 80, while no
    // template gives 0, which the next line raises to 50.
    float height = rowHeight.value_or(rowTemplate ? rowTemplate->contentSize().height : 0);
    if (!rowHeight && height < 2) height = kDefaultRowHeight;
    const engine::Size rowSize{listSize.width, height};

    std::shared_ptr<engine::ui::TableView> table;
    std::any& slot = listView->userData()[kTableView];
    // The list remembers its table weakly. A second call for the same list finds the table and
    // gives it new handlers; if the table has gone in the meantime, a new one is made.
    if (auto kept = std::any_cast<std::weak_ptr<engine::ui::TableView>>(&slot)) table = kept->lock();
    if (!table) {
        table = engine::ui::TableView::create(listSize);
        slot = std::weak_ptr<engine::ui::TableView>(table);
        // Added beside the list and not into it, because the list is scaled to nothing below and
        // its children would vanish with it.
        if (auto parent = listView->parent()) parent->addChild(table);
    }
    // Hides the list but keeps it in the tree, since its position, anchor and userData still serve
    // the table.
    listView->setScale(0);
    table->setAnchorPoint(listView->anchorPoint());
    table->setPosition(listView->position());
    if (auto scroll = std::dynamic_pointer_cast<engine::ui::ScrollView>(listView)) {
        table->setDirection(scroll->direction());
    } else {
        table->setDirection(engine::ui::ScrollDirection::Vertical);
    }
    table->setVerticalFillOrder(engine::ui::VerticalFillOrder::TopDown);

    // The rows live beside the list, so that a row can be appended without filling the list again.
    auto rows = std::make_shared<nlohmann::ordered_json>(data.is_array() ? data : nlohmann::ordered_json::array());
    // The handlers below and appendListRow share this one array through the pointer, so a row
    // pushed there is counted at the next reload. Each call here makes a new array and leaves the
    // caller's data untouched.
    listView->userData()[kListData] = rows;
    table->setNumberOfCellsHandler([rows](engine::ui::TableView&) { return rows->size(); });
    table->setCellSizeHandler([rowSize](engine::ui::TableView&, std::size_t) { return rowSize; });
    if (touched) {
        table->setCellTouchedHandler(std::move(touched));
    } else {
        // A reused table may still carry the handler of an earlier call; this clears it.
        table->setCellTouchedHandler({});
    }
    table->setCellAtIndexHandler(
        [rows, rowTemplate, fill = std::move(fill)](engine::ui::TableView& view, std::size_t index) {
            // A recycled cell comes with the row it showed before. The fill function must
            // therefore set whatever it changes for any element, or traces of the old one remain.
            engine::ui::TableViewCellPtr cell = view.dequeueCell();
            engine::NodePtr item = cell ? cell->getChildByName(kRowName) : nullptr;
            if (!cell) {
                cell = engine::ui::TableViewCell::create();
                item = makeRow(rowTemplate);
                cell->addChild(item);
            }
            // Skips the fill when the cell has no row item or the index lies beyond the data, and
            // still returns a cell to the table.
            if (item && index < rows->size()) {
                const nlohmann::ordered_json& element = (*rows)[index];
                // A copy of the element stays with the row, so handlers that get only the node can
                // read its data.
                item->userData()[kItemData] = element;
                // The fill function counts rows from 1: index 0 arrives as 1.
                if (fill) HCProtectedCall([&] { fill(item, element, static_cast<int>(index) + 1); });
            }
            return cell;
        });
    // The lists shown this way all scroll, however few their rows.
    table->setContentScroll(true);
    // Comes last, as reloading asks the handlers set above for the count, the sizes and the cells.
    table->reloadData();
    return table;
}

bool HCUtilsView::appendListRow(const engine::NodePtr& listView, const nlohmann::ordered_json& element,
                                std::size_t maxRows) {
    if (!listView) return false;
    auto& userData = listView->userData();
    auto kept = userData.find(kListData);
    auto table = userData.find(kTableView);
    // Both entries are made by initListView, so a list that never went through it is refused here.
    if (kept == userData.end() || table == userData.end()) return false;
    auto* rows = std::any_cast<std::shared_ptr<nlohmann::ordered_json>>(&kept->second);
    auto* view = std::any_cast<std::weak_ptr<engine::ui::TableView>>(&table->second);
    // The table may have been removed since; then the row is not stored either and the result is
    // false.
    std::shared_ptr<engine::ui::TableView> shown = view ? view->lock() : nullptr;
    if (!rows || !*rows || !shown) return false;
    nlohmann::ordered_json& list = **rows;
    list.push_back(element);
    // Drops the oldest rows from the front: with maxRows 50, the 51st row pushes out the first.
    // Zero means no limit.
    if (maxRows > 0 && list.size() > maxRows)
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - maxRows));
    shown->reloadData();
    return true;
}

nlohmann::ordered_json& HCUtilsView::arrayAddition(nlohmann::ordered_json& a,
                                                   const nlohmann::ordered_json& b) {
    // A null target becomes an empty array, so the sum can start from nothing. Any other value
    // that is no array comes back unchanged.
    if (a.is_null()) a = nlohmann::ordered_json::array();
    if (!a.is_array() || !b.is_array()) return a;
    for (const auto& element : b) {
        // The first null ends the list: adding [1, null, 2] appends only the 1.
        if (element.is_null()) break;
        a.push_back(element);
    }
    return a;
}

void HCUtilsView::removeItem(nlohmann::ordered_json& list) {
    // The value stays an array, now empty; anything else is not touched.
    if (list.is_array()) list.clear();
}

// --- grid layout

void HCUtilsView::setHCGridConfig(engine::Node& panel, const HCGridChanges& changes) {
    // A reference into the panel's userData, so fields that the changes leave unset keep their
    // earlier values.
    HCGridConfig& config = gridConfigOf(panel);
    if (changes.startCorner) config.startCorner = *changes.startCorner;
    if (changes.cellSize) config.cellSize = *changes.cellSize;
    if (changes.positionSpacing) config.positionSpacing = *changes.positionSpacing;
    if (changes.horizontalFirst) config.horizontalFirst = *changes.horizontalFirst;
    updateHCGrid(panel);
}

void HCUtilsView::addHCGridChild(engine::Node& panel, const engine::NodePtr& child) {
    panel.addChild(child);
    // The whole grid is laid out again, not just the new child, because an aligned block shifts
    // when it grows.
    updateHCGrid(panel);
}

void HCUtilsView::updateHCGrid(engine::Node& panel) {
    // A panel that was never configured is laid out with the defaults, which this call also
    // stores.
    const HCGridConfig config = gridConfigOf(panel);
    const float width = panel.contentSize().width;
    const float height = panel.contentSize().height;
    const engine::Size cell = config.cellSize;
    const engine::Vec2 step = config.positionSpacing;

    // The first pass places the children from (0, 0) as if no corner were set. Rows are expected
    // to run downwards, with a negative step.y, which is why the lowest y is tracked. Where the
    // block belongs is known only once its size is, so a second pass shifts it.
    engine::Vec2 cursor;
    engine::Vec2 extreme;  // the block's right-most x and lowest y
    for (const engine::NodePtr& child : panel.children()) {
        child->setAnchorPoint({0, 0});
        child->setPosition(cursor);
        // Taken before the cursor moves on, so a slot that no child fills does not widen the
        // block.
        extreme = {std::max(extreme.x, cursor.x), std::min(extreme.y, cursor.y)};
        if (config.horizontalFirst) {
            cursor.x += step.x;
            // Wraps when the next cell would stick out. With width 300, cells of 90 and steps of
            // 100, the cursor at 200 still fits (290) and at 300 does not (390), so a row holds
            // three. A panel narrower than one cell still gets one child per row.
            if (cursor.x + cell.width > width) {
                cursor.x = 0;
                cursor.y += step.y;
            }
        } else {
            cursor.y += step.y;
            // The cursor runs into negative y, so its distance from zero is compared with the
            // height.
            if (std::fabs(cursor.y) + cell.height > height) {
                cursor.x += step.x;
                cursor.y = 0;
            }
        }
    }
    // The extremes are lower left corners, so one cell is added. Four children in the example
    // above, with step.y -100 and cell height 90, end at (200, -100) and give a block of 290 by
    // 190.
    const engine::Size block{extreme.x + cell.width, std::fabs(extreme.y) + cell.height};

    const std::string& corner = config.startCorner;
    // The corner reads horizontal, "_", vertical. A word not tested below, or a missing second
    // part, leaves that offset at 0.
    const auto split = corner.find('_');
    const std::string horizontal = corner.substr(0, split);
    const std::string vertical = split == std::string::npos ? "" : corner.substr(split + 1);
    engine::Vec2 offset;
    if (horizontal == "center") {
        offset.x = (width - block.width) / 2;
    } else if (horizontal == "right") {
        offset.x = width - block.width;
    }
    if (vertical == "top") {
        // Puts the upper edge of the first row on the panel's: in a height of 400 a cell of 90
        // starts at 310.
        offset.y = height - cell.height;
    } else if (vertical == "center") {
        // Lifts the lowest row to 0, then adds half the free height. The block of 190 in a height
        // of 400 gets 100 + 105 = 205, which leaves 105 above and below.
        offset.y = block.height - cell.height + (height - block.height) / 2;
    } else if (vertical == "bottom") {
        // Just the lift: the lowest row of the example, at -100, comes to lie at 0.
        offset.y = block.height - cell.height;
    }
    for (const engine::NodePtr& child : panel.children())
        child->setPosition(child->position() + offset);
}

// --- text input and nickname rules

std::shared_ptr<engine::ui::EditBox> HCUtilsView::addEditBox(const engine::NodePtr& parent, engine::Size size,
                                                             engine::Vec2 pos, float fontSize,
                                                             const std::string& placeholder, int maxLength,
                                                             int z) {
    auto box = engine::ui::EditBox::create(size);
    box->setPosition(pos);
    box->setFontSize(fontSize);
    box->setPlaceholderFontSize(fontSize);
    box->setPlaceHolder(placeholder);
    box->setFontColor({0, 0, 0, 255});
    box->setPlaceholderFontColor({0, 0, 0, 255});
    box->setMaxLength(maxLength);
    box->setInputMode(engine::ui::EditBoxInputMode::SingleLine);
    // The event name only: the text may be a password or a verification code.
    box->setEventCallback([](const std::string& event, const engine::ui::EditBoxPtr& sender) {
        HC_LOG(Info) << "editBox " << event;
        if (event == "changed" && sender && isApplePlatform()) sender->setText(sender->text());
    });
    // Without a parent the box is returned unattached, and z goes unused.
    if (parent) parent->addChild(box, z);
    return box;
}

int HCUtilsView::nickNameWidth(std::string_view name) {
    // The cast matters: where plain char is signed, a byte of 0x80 and above would be negative and
    // fail the comparison.
    auto high = [&name](std::size_t i) { return static_cast<unsigned char>(name[i]) >= 0x80; };
    int width = 0;
    std::size_t i = 0;
    while (i < name.size()) {
        // Works on bytes without decoding: three high bytes in a row, as a Chinese character has
        // in UTF-8, count 2, and each byte outside such a run counts 1. Two letters and one such
        // character make 4. The length test keeps all three reads inside the name.
        if (i + 2 < name.size() && high(i) && high(i + 1) && high(i + 2)) {
            width += 2;
            i += 3;
        } else {
            width += 1;
            i += 1;
        }
    }
    return width;
}

HCChecked<std::string> HCUtilsView::formatNickName(const std::string& name) {
    // Twelve itself is still accepted, and the name is passed on unchanged. Thirteen letters or
    // seven three-byte characters are refused with the message.
    if (nickNameWidth(name) <= kNickNameMaxWidth) return HCChecked<std::string>::accepted(name);
    return HCChecked<std::string>::refused("字符超过12位");
}

std::string HCUtilsView::displayNickName(std::string_view name) {
    static constexpr std::string_view kEllipsis = "\u2026";
    static constexpr int kEllipsisWidth = 2;  // three bytes of 0x80 and above
    int width = 0;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < name.size();) {
        // The index moves by whole characters, so the cut never falls inside one.
        const std::size_t length = engine::utf8::prefixLength(name.substr(i), 1);
        // As nickNameWidth counts a character's bytes: one byte 1, a run of three 2, four bytes 3.
        const int charWidth = length == 1 ? 1 : length == 4 ? 3 : 2;
        // Reached only by names that are too wide. Thirteen letters come out as the first ten and
        // the ellipsis, seven three-byte characters as the first five and the ellipsis; a name of
        // width 12 or less leaves the loop and is returned whole.
        if (width + charWidth > kNickNameMaxWidth)
            return std::string(name.substr(0, keep)) + std::string(kEllipsis);
        width += charWidth;
        i += length;
        // The cut stops moving at width 10, so that the ellipsis still fits within 12 should a
        // later character overflow.
        if (width <= kNickNameMaxWidth - kEllipsisWidth) keep = i;
    }
    return std::string(name);
}

// True means that no ASCII punctuation, space or control byte was found: "ab1" gives true, "a b"
// and "a_b" give false. An empty name gives true as well.
bool HCUtilsView::findIsSpecialCharacters(std::string_view name) {
    // Every ASCII byte that is not a letter or a digit is punctuation, a control or white space.
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of characters beyond ASCII all pass, so full-width punctuation is accepted too.
        if (byte >= 0x80) return true;
        return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    });
}

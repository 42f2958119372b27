#pragma once
// Click binding for every clickable node of the screens. Handlers run under their own protective call;
// each press is recorded in HCMousePos; a release is let through at most once in any clickDelay per
// node (for widgets only once the player has reached the hall). The binding itself shows nothing: a
// press shows only in the widget's own looks and in what the handlers do.
#include <cstdint>
#include <functional>
#include <memory>

#include "app/HCGlobals.h"
#include "app/core/HCClickContext.h"
#include "engine/core/Node.h"
#include "engine/ui/Widget.h"

// A widget with a touch function of its own (the custom button): it gets every event of a bound widget,
// dropped releases included, before the bound handlers.
class HCOwnTouchListener {
public:
    virtual ~HCOwnTouchListener() = default;
    virtual void touchListener(const engine::ui::WidgetPtr& widget, engine::ui::TouchEventType type) = 0;
    // Set by addClick: a binding is in place, so the widget must not install its own callback over it.
    bool addEvented = false;
};

class HCUtilsMouse {
public:
    using Handler = std::function<void(HCClickContext& context, const engine::NodePtr& node)>;

    // Milliseconds of the host's running time that must pass between two releases let through.
    static constexpr std::int64_t clickDelay = 500;

    HCUtilsMouse();

    // Where the last press was, in design pixels.
    HCPoint HCMousePos;

    // Widgets get the widget binding, any other node a swallowing touch listener of its own. A handler
    // left out falls back to the context's touchUp / touchDown / touchMove. A later binding of the same
    // node replaces the earlier one. Nothing is called once the context has gone.
    void addClick(const engine::NodePtr& node, const std::shared_ptr<HCClickContext>& context,
                  Handler up = {}, Handler down = {}, Handler move = {});

private:
    struct ClickData;
    static void bindWidget(const engine::ui::WidgetPtr& widget, const std::shared_ptr<ClickData>& data);
    static void bindNode(const engine::NodePtr& node, const std::shared_ptr<ClickData>& data);
};

#pragma once
// What every prompt view shares: the merged record it shows, the lookup of its node fields (a layout that
// lacks one fails the view's creation, naming the node), and its way of closing.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/modules/prompt/PromptInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/mvc/ViewBase.h"

class HCPromptView : public ViewBase {
public:
    // The caller's fields over the prompt's defaults, as of the last show.
    PromptInfo info;

    virtual void _doClose() = 0;
    // Tells the record's closeFun, once.
    void onClose() override;

protected:
    template <class T>
    std::shared_ptr<T> nodeField(std::string_view name) const {
        auto node = std::dynamic_pointer_cast<T>(getNodeByName(name));
        if (!node) {
            throw std::runtime_error(getName() + ": the layout has no node " + std::string(name) +
                                     " of the expected kind");
        }
        return node;
    }

private:
    bool closeTold_ = false;
};

// An alert over the mask: it leaves the popup stack at once and shrinks away.
class HCPromptMaskedView : public HCPromptView {
public:
    void _doClose() override { removeWithNode(getName()); }
};

// An alert with a title, a message, a Done button and a Back button (the tip, confirm and charity
// alerts): Done closes and then calls doneFun; Back calls backFun and closes, in the order the alert asks.
class HCPromptAlertView : public HCPromptMaskedView {
public:
    enum class BackOrder { CallThenClose, CloseThenCall };

    void onClickDone();
    void onClickBack();

    engine::ui::TextPtr textTitle;
    engine::ui::TextPtr textContent;
    engine::ui::ButtonPtr buttonDone;
    engine::ui::ButtonPtr buttonBack;

protected:
    explicit HCPromptAlertView(BackOrder backOrder = BackOrder::CallThenClose) : backOrder_(backOrder) {}
    // The four nodes, named prefix + "Text_Title", "Text_Content", "Button_Done", "Button_Back".
    void findAlertNodes(const std::string& prefix);

private:
    BackOrder backOrder_;
};

// A toast or an award above everything: it goes at once, its pending delays with it.
class HCPromptOverlayView : public HCPromptView {
public:
    void _doClose() override { removeFromParent(); }
};

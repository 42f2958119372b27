#pragma once
// What every prompt view shares: the merged record it shows, the lookup of its node fields (a layout that
// lacks one fails the view's creation, naming the node), and its way of closing.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/modules/prompt/PromptInfo.h"
#include "packages/mvc/ViewBase.h"

class HCPromptView : public ViewBase {
public:
    // The caller's fields over the prompt's defaults, as of the last show.
    PromptInfo info;

    virtual void _doClose() = 0;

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
};

// An alert over the mask: it leaves the popup stack at once and shrinks away.
class HCPromptMaskedView : public HCPromptView {
public:
    void _doClose() override { removeWithNode(getName()); }
};

// A toast or an award above everything: it goes at once, its pending delays with it.
class HCPromptOverlayView : public HCPromptView {
public:
    void _doClose() override { removeFromParent(); }
};

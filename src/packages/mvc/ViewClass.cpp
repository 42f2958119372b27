/*
 * Resolves inherited fields by walking from a class to its bases and returning the first one set,
 * so a subclass overrides its base.
 */
#include "packages/mvc/ViewClass.h"

const std::string* ViewClass::backView() const {
    for (const ViewClass* cls = this; cls; cls = cls->base_) {
        // The pointer leads into the descriptor and is valid as long as that is.
        if (cls->own_.BACK_VIEW) return &*cls->own_.BACK_VIEW;
    }
    return nullptr;
}

const ViewMethod* ViewClass::keyHandler() const {
    for (const ViewClass* cls = this; cls; cls = cls->base_) {
        if (cls->own_.keyHandler) return &cls->own_.keyHandler;
    }
    return nullptr;
}

const ViewMethod* ViewClass::onSceneDone() const {
    for (const ViewClass* cls = this; cls; cls = cls->base_) {
        if (cls->own_.onSceneDone) return &cls->own_.onSceneDone;
    }
    return nullptr;
}

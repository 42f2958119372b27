/*
 * Ignores touches, so a subclass overrides just the handlers it needs.
 */
#include "app/core/HCClickContext.h"

void HCClickContext::touchUp(const engine::NodePtr&) {}
void HCClickContext::touchDown(const engine::NodePtr&) {}
void HCClickContext::touchMove(const engine::NodePtr&) {}

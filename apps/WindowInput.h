#pragma once
// Turns the window's events into the engine's touches, keys and text input; the mouse stands in for touch.
class WindowInput {
public:
    // Handles every waiting event; false once the window was asked to close.
    bool pump();

private:
    bool pressed_ = false;
};

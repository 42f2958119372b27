/*
 * Drains SDL's queue on each pump() and passes what it handles to the Director as touches, keys or
 * a new frame size, or to deliverTextInput as typed text. The left button plays a single finger;
 * pressed_ outlives the call, so a drag can span many frames.
 */
#include "WindowInput.h"

#include <SDL.h>

#include "NodeText.h"
#include "engine/core/Director.h"

namespace {

// Letters need no case here, since SDL delivers typed characters as SDL_TEXTINPUT. A key without a
// case still reaches the Director, as Unknown.
engine::KeyCode keyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::KeyCode::Back;
        case SDLK_BACKSPACE:
            return engine::KeyCode::Backspace;
        case SDLK_MENU:
            return engine::KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine::KeyCode::Enter;
        case SDLK_TAB:
            return engine::KeyCode::Tab;
        case SDLK_SPACE:
            return engine::KeyCode::Space;
        case SDLK_DELETE:
            return engine::KeyCode::Delete;
        default:
            return engine::KeyCode::Unknown;
    }
}

}  // namespace

bool WindowInput::pump() {
    auto& director = engine::Director::get();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // Returns at once; events queued behind the quit are left unread.
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                pressed_ = true;
                director.dispatchWindowTouch(engine::TouchPhase::Began,
                                             {float(event.button.x), float(event.button.y)});
                break;
            case SDL_MOUSEMOTION:
                // Movement with no button held is mere hovering, which a finger cannot do, so it
                // is dropped.
                if (pressed_)
                    director.dispatchWindowTouch(engine::TouchPhase::Moved,
                                                 {float(event.motion.x), float(event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so Ended is not sent without a
                // Began.
                if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
                pressed_ = false;
                director.dispatchWindowTouch(engine::TouchPhase::Ended,
                                             {float(event.button.x), float(event.button.y)});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // SDL repeats the key-down while a key is held; skipping those gives one down and
                // one up per stroke.
                if (event.key.repeat) break;
                director.dispatchKey(keyOf(event.key.keysym.sym), event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT:
                deliverTextInput(event.text.text);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    director.setFrameSize(float(event.window.data1), float(event.window.data2));
                break;
            default:
                break;
        }
    }
    return true;
}

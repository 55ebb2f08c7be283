// SdlMessageSource: SDL events to window messages.
#include "platform/SdlMessageSource.h"

#include "platform/InputEvents.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"

#include <SDL.h>

namespace platform {

// Drains every pending event on each call. Each event goes to handleInputEvent before it is
// translated, so the keyboard and mouse state also sees the events that yield no message.
void SdlMessageSource::collect(MessageQueue& queue)
{
    // Nothing is polled until SDL's event subsystem is running (starting video starts it too), so
    // calling collect before then posts nothing.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handleInputEvent(event);
        Message message;
        // translateEvent returns false for events that give no message, and only those that give
        // one are posted.
        if (translateEvent(event, message))
            queue.post(message);
    }
}

int virtualKeyOf(int key)
{
    // SDL's letter, digit, F1 to F12 and keypad 1 to 9 keycodes each run in order, so an offset
    // from the first key of the range works; SDLK_c gives vk::LetterA + 2.
    if (key >= SDLK_a && key <= SDLK_z)
        return vk::LetterA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return vk::Digit0 + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return vk::F1 + (key - SDLK_F1);
    // Keypad 0 comes after keypad 9 in SDL's order, so only 1 to 9 form the range, offset by one
    // from vk::Numpad0. For example, SDLK_KP_3 gives vk::Numpad0 + 1 + 2; keypad 0 is handled in
    // the switch.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return vk::Numpad0 + 1 + (key - SDLK_KP_1);
    switch (key) {
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::Menu;
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_CAPSLOCK:
        return vk::Capital;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_PAGEUP:
        return vk::Prior;
    case SDLK_PAGEDOWN:
        return vk::Next;
    case SDLK_END:
        return vk::End;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    case SDLK_KP_0:
        return vk::Numpad0;
    case SDLK_KP_MULTIPLY:
        return vk::Multiply;
    case SDLK_KP_PLUS:
        return vk::Add;
    case SDLK_KP_MINUS:
        return vk::Subtract;
    case SDLK_KP_PERIOD:
        return vk::Decimal;
    case SDLK_KP_DIVIDE:
        return vk::Divide;
    case SDLK_SEMICOLON:
        return vk::OemSemicolon;
    case SDLK_EQUALS:
        return vk::OemPlus;
    case SDLK_COMMA:
        return vk::OemComma;
    case SDLK_MINUS:
        return vk::OemMinus;
    case SDLK_PERIOD:
        return vk::OemPeriod;
    case SDLK_SLASH:
        return vk::OemSlash;
    case SDLK_BACKQUOTE:
        return vk::OemBacktick;
    case SDLK_LEFTBRACKET:
        return vk::OemOpenBracket;
    case SDLK_BACKSLASH:
        return vk::OemBackslash;
    case SDLK_RIGHTBRACKET:
        return vk::OemCloseBracket;
    case SDLK_QUOTE:
        return vk::OemQuote;
    // A 0 here makes translateEvent drop the key.
    default:
        return 0;
    }
}

bool translateEvent(const SDL_Event& event, Message& out)
{
    // Every field starts from its default, so the message carries only what this event sets.
    out = Message{};
    switch (event.type) {
    case SDL_QUIT:
        out.type = MessageType::Quit;
        return true;
    case SDL_WINDOWEVENT: {
        Window* window = windowFromNativeId(event.window.windowID);
        // A window event for an id that windowFromNativeId does not know gives no message.
        if (!window)
            return false;
        out.window = window;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            out.type = MessageType::Destroy;
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            out.type = MessageType::Size;
            out.width = event.window.data1;
            out.height = event.window.data2;
            return true;
        }
        // Window events other than close and size change give no message.
        return false;
    }
    case SDL_KEYDOWN: {
        Window* window = windowFromNativeId(event.key.windowID);
        // A key event whose window id is not known goes to the main window instead, so the key is
        // not lost.
        if (!window)
            window = mainWindow();
        if (!window)
            return false;
        out.window = window;
        // While Alt is held, no key-down message is made. Only the first press of F4 closes the
        // window, so holding Alt+F4 posts a single Destroy.
        if (event.key.keysym.mod & KMOD_ALT) {
            // Alt combinations are system keys, not key-down messages;
            // Alt+F4 closes the window.
            if (event.key.keysym.sym == SDLK_F4 && !event.key.repeat) {
                out.type = MessageType::Destroy;
                return true;
            }
            return false;
        }
        int key = virtualKeyOf(event.key.keysym.sym);
        if (key == 0)
            return false;
        out.type = MessageType::KeyDown;
        out.key = key;
        // Auto-repeat is passed on so that handlers can tell a held key from a new press.
        out.repeat = event.key.repeat != 0;
        return true;
    }
    default:
        return false; // mouse and everything else: input state only
    }
}

} // namespace platform

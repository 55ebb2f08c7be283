// The window system's event pump: takes every pending SDL event, hands each
// one to the keyboard and mouse state (handleInputEvent) and turns the window
// and key events of the game's windows into window messages. Mouse motion,
// wheel and buttons never become messages.
#pragma once

#include "platform/MessageQueue.h"

union SDL_Event;

namespace platform {

class SdlMessageSource : public MessageSource {
public:
    void collect(MessageQueue& queue) override;
};

// The window message for one SDL event; false when it gives none.
bool translateEvent(const SDL_Event& event, Message& out);
// The virtual-key code of an SDL key (0 for keys without one).
int virtualKeyOf(int sdlKeycode);

} // namespace platform

// ScriptedMessageSource: scheduled messages and actions for tests.
#include "platform/doubles/ScriptedMessageSource.h"

#include "platform/Window.h"

namespace platform {

void ScriptedMessageSource::at(int pass, const Message& message)
{
    // Several messages may share a pass; they arrive in the order given.
    messages[pass].push_back(message);
}

void ScriptedMessageSource::onPass(int pass, std::function<void()> action)
{
    actions[pass].push_back(std::move(action));
}

void ScriptedMessageSource::collect(MessageQueue& queue)
{
    // The pass number is the count before this call, so the first collect is pass 0.
    int pass = calls++;
    // Actions run before the pass's messages, so an action can, for example, create the window
    // those messages reach.
    if (auto a = actions.find(pass); a != actions.end())
        for (auto& action : a->second)
            action();
    if (auto m = messages.find(pass); m != messages.end()) {
        // Taken by value, so filling in the window leaves the schedule unchanged for reuse.
        for (Message message : m->second) {
            // Quit keeps a null window; others get the main window at delivery time, which is null
            // when no window is alive.
            if (!message.window && message.type != MessageType::Quit)
                message.window = mainWindow();
            queue.post(message);
        }
    }
}

Message keyDown(int virtualKey, bool repeat)
{
    Message m;
    m.type = MessageType::KeyDown;
    m.key = virtualKey;
    m.repeat = repeat;
    return m;
}

} // namespace platform

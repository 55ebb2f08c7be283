// A message source for tests: messages and actions scheduled by the number
// of the collect call (the main loop collects once per pass). A message with
// no window goes to the main window at delivery.
#pragma once

#include "platform/MessageQueue.h"

#include <functional>
#include <map>
#include <vector>

namespace platform {

class ScriptedMessageSource : public MessageSource {
public:
    // `message` arrives at collect call `pass` (0 is the first call).
    void at(int pass, const Message& message);
    // `action` runs at collect call `pass`, before that call's messages arrive.
    void onPass(int pass, std::function<void()> action);
    // Collect calls so far.
    int passes() const { return calls; }

    void collect(MessageQueue& queue) override;

private:
    std::map<int, std::vector<Message>> messages;
    std::map<int, std::vector<std::function<void()>>> actions;
    int calls = 0;
};

// A key-down message for the main window.
Message keyDown(int virtualKey, bool repeat = false);

} // namespace platform

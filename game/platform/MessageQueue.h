// The thread's message queue and where its messages come from. Each call of
// peekMessage first lets the message source move every pending window-system
// event into the queue, then removes at most one message; it never waits.
#pragma once

#include "platform/Message.h"

#include <cstddef>
#include <deque>

namespace platform {

class MessageQueue {
public:
    void post(const Message& message) { messages.push_back(message); }
    // Removes the oldest message into `out`; false when the queue is empty.
    bool take(Message& out);
    std::size_t size() const { return messages.size(); }
    void clear() { messages.clear(); }

private:
    std::deque<Message> messages;
};

// Where the queue's window messages come from: the window system's event
// pump, or a script in tests.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    // Moves every pending event into the queue as messages.
    virtual void collect(MessageQueue& queue) = 0;
};

// Installs a message source in place of the window system's (nullptr
// restores the window system's).
void setMessageSource(MessageSource* source);

// The thread's queue.
MessageQueue& messageQueue();

// Collects pending events, then removes the oldest message into `out`;
// false when there is none. Never blocks.
bool peekMessage(Message& out);
// Appends a message to the queue.
void postMessage(const Message& message);
// Appends the quit message with the given exit code.
void postQuitMessage(int exitCode);
// Hands a message to its window's procedure; 0 when it has no window.
long dispatchMessage(const Message& message);

} // namespace platform

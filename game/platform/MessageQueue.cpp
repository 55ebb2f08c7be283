// The thread's message queue, its source and message dispatch.
#include "platform/MessageQueue.h"

#include "platform/SdlMessageSource.h"
#include "platform/Window.h"

namespace platform {
namespace {

// The installed source, or null for the SDL pump. It is not owned here.
MessageSource* g_source = nullptr;

MessageSource& currentSource()
{
    // The SDL source is built on the first call, whether or not another source is installed.
    static SdlMessageSource sdlSource;
    return g_source ? *g_source : sdlSource;
}

} // namespace

bool MessageQueue::take(Message& out)
{
    if (messages.empty())
        return false;
    out = messages.front();
    messages.pop_front();
    return true;
}

void setMessageSource(MessageSource* source)
{
    g_source = source;
}

MessageQueue& messageQueue()
{
    static MessageQueue queue;
    return queue;
}

bool peekMessage(Message& out)
{
    // Events are collected first so that a peek sees what is pending now. Messages already queued
    // stay ahead of them, because the queue is first in, first out.
    currentSource().collect(messageQueue());
    return messageQueue().take(out);
}

void postMessage(const Message& message)
{
    messageQueue().post(message);
}

void postQuitMessage(int exitCode)
{
    Message quit;
    quit.type = MessageType::Quit;
    quit.exitCode = exitCode;
    messageQueue().post(quit);
}

long dispatchMessage(const Message& message)
{
    // A message with no window, such as Quit, or with a window that isWindow rejects, returns 0
    // without calling any procedure.
    if (!message.window || !isWindow(message.window))
        return 0;
    WindowProc proc = windowProc(message.window);
    // A window without a procedure also yields 0.
    return proc ? proc(message.window, message) : 0;
}

} // namespace platform

// The message pump: SDL events to window messages (mouse never queued), the
// virtual keys, and a queue that gives at most one message per call.
#include "platform/MessageQueue.h"
#include "platform/SdlMessageSource.h"
#include "platform/VirtualKeys.h"
#include "platform/Window.h"
#include "platform/doubles/HeadlessWindowBackend.h"
#include "platform/doubles/ScriptedMessageSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Message;
using platform::MessageType;

// Fixture that pairs a headless window backend with SDL's real event queue: events are pushed with
// SDL_PushEvent and turned into messages by an SdlMessageSource.
class MessagePump : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops any events already in SDL's queue, so that collected() sees only what the test
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        platform::setWindowBackend(&backend);
        platform::WindowSpec spec;
        spec.title = "pump";
        spec.clientWidth = 320;
        spec.clientHeight = 240;
        window = platform::createWindow(spec, nullptr);
        ASSERT_NE(window, nullptr);
        // The shared queue is emptied after the window is created, so each test starts with no
        // messages in it.
        platform::messageQueue().clear();
    }

    void TearDown() override
    {
        platform::destroyWindow(window);
        platform::setWindowBackend(nullptr);
        platform::messageQueue().clear();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // A window id of 0 means the fixture window's SDL id. Any other id is used as given, as with
    // 4242 below.
    void pushKey(SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0, Uint32 windowId = 0)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId ? windowId : platform::nativeId(window);
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        push(e);
    }

    void pushWindowEvent(Uint8 event, int a = 0, int b = 0, Uint32 windowId = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = windowId ? windowId : platform::nativeId(window);
        e.window.data1 = a;
        e.window.data2 = b;
        push(e);
    }

    // Drains SDL's queue through a fresh source into a local queue, not the global one, and
    // returns the messages in the order the source produced them.
    std::vector<Message> collected()
    {
        platform::SdlMessageSource source;
        platform::MessageQueue queue;
        source.collect(queue);
        std::vector<Message> out;
        Message m;
        while (queue.take(m))
            out.push_back(m);
        return out;
    }

    platform::HeadlessWindowBackend backend;
    platform::Window* window = nullptr;
};

// Mouse events give no messages however many there are. Of the nine events that follow them,
// Alt+O, the close for unknown window 4242 and the key with no virtual key give nothing, leaving
// six messages in push order.
TEST_F(MessagePump, WindowAndKeyEventsBecomeMessagesMouseNever)
{
    // 500 motion events, none of which may appear among the collected messages, so the count stays
    // at six.
    for (int i = 0; i < 500; ++i) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.xrel = 1;
        push(motion);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    push(wheel);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_LEFT;
    push(button);

    pushKey(SDLK_0, 0, 1); // auto-repeat
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);             // close box
    pushKey(SDLK_F4, KMOD_LALT);                        // Alt+F4 destroys
    pushKey(SDLK_o, KMOD_LALT);                         // other Alt keys: no key-down
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, 4242); // not a window of ours
    pushKey(SDLK_k, 0, 0, 4242);                        // key focus elsewhere: main window
    pushKey(SDLK_AUDIOPLAY);                            // no virtual key
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    std::vector<Message> m = collected();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].type, MessageType::KeyDown);
    EXPECT_EQ(m[0].key, '0');
    EXPECT_TRUE(m[0].repeat);
    EXPECT_EQ(m[0].window, window);
    EXPECT_EQ(m[1].type, MessageType::Size);
    EXPECT_EQ(m[1].width, 640);
    EXPECT_EQ(m[1].height, 480);
    EXPECT_EQ(m[2].type, MessageType::Destroy);
    EXPECT_EQ(m[2].window, window);
    EXPECT_EQ(m[3].type, MessageType::Destroy);
    EXPECT_EQ(m[4].type, MessageType::KeyDown);
    // The key sent as lowercase k reads 'K', and although its window id is 4242 it is addressed to
    // the main window.
    EXPECT_EQ(m[4].key, 'K');
    EXPECT_FALSE(m[4].repeat);
    EXPECT_EQ(m[4].window, window);
    EXPECT_EQ(m[5].type, MessageType::Quit);
    // Quit belongs to no window.
    EXPECT_EQ(m[5].window, nullptr);
    // The SDL queue was drained: nothing waits for the next pass.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

// Each SDL keycode maps to its expected virtual-key number: letters map to their uppercase
// character, keypad Enter gives the same value as Return, and a key without a mapping gives 0.
TEST_F(MessagePump, VirtualKeysOfTheOriginalPlatform)
{
    namespace vk = platform::vk;
    struct Case {
        SDL_Keycode sdl;
        int vk;
    };
    for (Case c :
         {Case{SDLK_a, 0x41},      Case{SDLK_z, 0x5A},        Case{SDLK_o, 'O'},
          Case{SDLK_0, 0x30},      Case{SDLK_9, 0x39},        Case{SDLK_ESCAPE, vk::Escape},
          Case{SDLK_RETURN, 0x0D}, Case{SDLK_KP_ENTER, 0x0D}, Case{SDLK_UP, 0x26},
          Case{SDLK_DOWN, 0x28},   Case{SDLK_LEFT, 0x25},     Case{SDLK_RIGHT, 0x27},
          Case{SDLK_SPACE, 0x20},  Case{SDLK_F1, 0x70},       Case{SDLK_F12, 0x7B},
          Case{SDLK_KP_0, 0x60},   Case{SDLK_KP_9, 0x69},     Case{SDLK_LSHIFT, 0x10},
          Case{SDLK_RCTRL, 0x11},  Case{SDLK_AUDIOPLAY, 0}})
        EXPECT_EQ(platform::virtualKeyOf(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

// A scripted source stands in for SDL. Each peekMessage runs one collection pass and then takes at
// most one message, so with three messages due at time 0 the first call returns A and leaves B and
// C queued. A quit posted between calls goes behind C, and once the queue is empty peek returns
// false instead of waiting.
TEST_F(MessagePump, PeekTakesAtMostOneAndNeverWaits)
{
    platform::ScriptedMessageSource script;
    platform::setMessageSource(&script);
    script.at(0, platform::keyDown('A'));
    script.at(0, platform::keyDown('B'));
    script.at(0, platform::keyDown('C'));

    Message m;
    ASSERT_TRUE(platform::peekMessage(m));
    EXPECT_EQ(m.key, 'A');
    EXPECT_EQ(m.window, window); // scripted messages go to the main window
    EXPECT_EQ(platform::messageQueue().size(), 2u);
    ASSERT_TRUE(platform::peekMessage(m));
    EXPECT_EQ(m.key, 'B');
    platform::postQuitMessage(3);
    ASSERT_TRUE(platform::peekMessage(m));
    EXPECT_EQ(m.key, 'C');
    ASSERT_TRUE(platform::peekMessage(m));
    EXPECT_EQ(m.type, MessageType::Quit);
    EXPECT_EQ(m.exitCode, 3);
    EXPECT_FALSE(platform::peekMessage(m));
    // There is one pass per peekMessage call, the last, empty one included, so five calls give
    // five passes.
    EXPECT_EQ(script.passes(), 5);
    // The script is a local, so the source is unset before the script goes out of scope.
    platform::setMessageSource(nullptr);
}

} // namespace

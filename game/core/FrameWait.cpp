// The frame's wait over the platform's millisecond tick.
#include "core/FrameWait.h"

#include "platform/Clock.h"

void waitForFrameEnd(uint64_t frameStartMs)
{
    const uint64_t now = platform::tickMs();
    const uint32_t passed = static_cast<uint32_t>(now - frameStartMs);
    if (passed >= kFrameMs)
        return;
    platform::waitUntilTickMs(now + (kFrameMs - passed));
}

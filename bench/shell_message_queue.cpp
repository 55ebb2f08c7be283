// The main loop's message path: posting a window message and taking it back
// through peekMessage (which also asks the message source for new events),
// and reading the frame timer.
#include "core/Timer.h"
#include "platform/MessageQueue.h"
#include "platform/doubles/ScriptedMessageSource.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PostAndPeekMessage(benchmark::State& state)
{
    platform::ScriptedMessageSource source; // nothing scheduled: an idle pump
    platform::setMessageSource(&source);
    platform::messageQueue().clear();
    const int burst = static_cast<int>(state.range(0));
    platform::Message message = platform::keyDown('0');
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i)
            platform::postMessage(message);
        platform::Message out;
        while (platform::peekMessage(out))
            benchmark::DoNotOptimize(out.key);
    }
    state.SetItemsProcessed(state.iterations() * burst);
    platform::setMessageSource(nullptr);
}
BENCHMARK(BM_PostAndPeekMessage)->Arg(1)->Arg(64);

void BM_TimerElapsedSeconds(benchmark::State& state)
{
    Timer timer;
    for (auto _ : state)
        benchmark::DoNotOptimize(timer.elapsedSeconds());
}
BENCHMARK(BM_TimerElapsedSeconds);

} // namespace

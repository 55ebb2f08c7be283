// BackgroundQueue: work handed from the reading thread to one other
// thread, which runs it in the order it was handed over while the map is
// read on. The brush union of a large entity uses it to join its brushes
// behind the reading.
#pragma once

#include <functional>

namespace trevisk {

// Whether the calling thread may run on more than one core: only then is
// work handed to another thread. Asks the system each time.
bool backgroundAvailable();

// Queues `work` behind the work handed over before it, first waiting
// while a few pieces are still waiting. Once a piece of work has thrown,
// the rest is skipped until waitForBackground(). Only one thread hands
// work over.
void runInBackground(std::function<void()> work);
// Waits until all the work handed over has run; the exception the first
// failed piece threw, if any, is thrown here, once.
void waitForBackground();

} // namespace trevisk

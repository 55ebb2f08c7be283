// BackgroundQueue: one thread, started with the first work and kept for the
// rest of the process, waiting between pieces of work. When it runs out of
// work it hands its cached polygon storage back before it says so.
#include "BackgroundQueue.h"

#include "PolyPool.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <sched.h>
#include <thread>

namespace trevisk {
namespace {

class Queue {
public:
    Queue()
    {
        std::thread([this] { serve(); }).detach();
    }

    void post(std::function<void()> work)
    {
        {
            std::unique_lock<std::mutex> lock(mutex);
            room.wait(lock, [this] { return pending.size() < kMostWaiting; });
            pending.push_back(std::move(work));
            idle = false;
        }
        wake.notify_one();
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [this] { return idle; });
        if (firstFailure) {
            std::exception_ptr failure = firstFailure;
            firstFailure = nullptr;
            std::rethrow_exception(failure);
        }
    }

private:
    void serve()
    {
        enterPolyJob();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (pending.empty()) {
                lock.unlock();
                returnPolyCache();
                lock.lock();
                if (pending.empty()) {
                    idle = true;
                    done.notify_all();
                    wake.wait(lock, [this] { return !pending.empty(); });
                }
                continue;
            }
            std::function<void()> work = std::move(pending.front());
            pending.pop_front();
            room.notify_one();
            const bool skip = firstFailure != nullptr;
            lock.unlock();
            if (!skip) {
                try {
                    work();
                } catch (...) {
                    std::lock_guard<std::mutex> guard(mutex);
                    firstFailure = std::current_exception();
                }
            }
            work = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex;
    // Pieces of work waiting at most: the reading thread waits for room
    // rather than running far ahead, which would hold every brush it read
    // unjoined.
    static constexpr std::size_t kMostWaiting = 16;
    std::condition_variable wake, done, room;
    std::deque<std::function<void()>> pending;
    bool idle = true;
    std::exception_ptr firstFailure;
};

Queue& queue()
{
    static Queue* instance = new Queue; // its thread waits for work as long as the process lives
    return *instance;
}

} // namespace

bool backgroundAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

void runInBackground(std::function<void()> work)
{
    queue().post(std::move(work));
}

void waitForBackground()
{
    queue().wait();
}

} // namespace trevisk

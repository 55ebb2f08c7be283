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
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [this] { return queue_.size() < kMostWaiting; });
            queue_.push_back(std::move(work));
            idle_ = false;
        }
        wake_.notify_one();
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return idle_; });
        if (failure_) {
            std::exception_ptr failure = failure_;
            failure_ = nullptr;
            std::rethrow_exception(failure);
        }
    }

private:
    void serve()
    {
        enterPolyJob();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (queue_.empty()) {
                lock.unlock();
                returnPolyCache();
                lock.lock();
                if (queue_.empty()) {
                    idle_ = true;
                    done_.notify_all();
                    wake_.wait(lock, [this] { return !queue_.empty(); });
                }
                continue;
            }
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            room_.notify_one();
            const bool skip = failure_ != nullptr;
            lock.unlock();
            if (!skip) {
                try {
                    work();
                } catch (...) {
                    std::lock_guard<std::mutex> guard(mutex_);
                    failure_ = std::current_exception();
                }
            }
            work = nullptr;
            lock.lock();
        }
    }

    std::mutex mutex_;
    // Pieces of work waiting at most: the reading thread waits for room
    // rather than running far ahead, which would hold every brush it read
    // unjoined.
    static constexpr std::size_t kMostWaiting = 16;
    std::condition_variable wake_, done_, room_;
    std::deque<std::function<void()>> queue_;
    bool idle_ = true;
    std::exception_ptr failure_;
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

// WorkPool: a few threads and a bounded queue.
#include "server/WorkPool.h"

namespace server {

// Posted work passes through one mutex-guarded queue to threads that loop in Serve(), each taking
// the oldest item and running it outside the lock. Stop() raises its flag under that same lock, so
// nothing is queued after it, then joins the threads, which leave once the queue is empty.
WorkPool::WorkPool(int count, std::size_t maxQueued) : maxQueued(maxQueued) {
    for (int i = 0; i < count; ++i)
        threads.emplace_back([this] { Serve(); });
}

WorkPool::~WorkPool() {
    Stop();
}

bool WorkPool::TryPost(std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        if (stopping || queue.size() >= maxQueued) return false;
        queue.push_back(std::move(work));
    }
    wake.notify_one();
    return true;
}

void WorkPool::Stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // The joinable test lets the destructor call Stop() again after an explicit one.
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void WorkPool::Serve() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (queue.empty()) return; // stopping with nothing left
            work = std::move(queue.front());
            queue.pop_front();
        }
        work();
    }
}

} // namespace server

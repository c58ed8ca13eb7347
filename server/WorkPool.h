// WorkPool: a few threads and a bounded queue; work beyond the queue is refused, never waited for.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class WorkPool {
public:
    WorkPool(int threads, std::size_t maxQueued);
    /// Stop(), then the threads are joined.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    /// Queues `work`; false (and `work` dropped) when the queue is full or the pool is stopping.
    bool TryPost(std::function<void()> work);
    /// Runs what is queued, refuses anything new and joins the threads.
    void Stop();

private:
    void Serve();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
    std::size_t maxQueued;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace server

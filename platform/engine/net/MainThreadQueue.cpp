/*
 * Collects tasks from other threads under a mutex and runs them in posting order on the thread
 * that calls drain.
 */
#include "engine/net/MainThreadQueue.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

std::size_t MainThreadQueue::drain() {
    std::vector<Task> ready;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole batch so that tasks run without the lock. A task may thus call post
        // itself; its new task waits for the next drain.
        ready.swap(tasks_);
    }
    for (auto& task : ready) {
        try {
            task();
        } catch (const std::exception& e) {
            HC_LOG(Error) << "main-thread task failed: " << e.what();
        } catch (...) {
            HC_LOG(Error) << "main-thread task failed";
        }
    }
    return ready.size();
}

}  // namespace engine

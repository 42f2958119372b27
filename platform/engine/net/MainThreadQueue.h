#pragma once
// Hands work from other threads to the main thread. Workers post; the main thread drains once a frame, so
// every completion runs at one fixed point of the frame and nothing else needs a lock.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // The queue the engine drains every frame.
    static MainThreadQueue& instance();

    // Safe from any thread.
    void post(Task task);
    // Main thread only: runs what was posted before the call, each under its own guard; returns how many ran.
    std::size_t drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine

#pragma once
// One frame of a headless run on the virtual clock. The virtual clock runs far ahead of the wall clock, so
// the answers the client is owed are waited for (in wall time) before the frame is stepped and again after
// it: a request sent between two frames (by a tap, a typed text, a message or a timer that came in with the
// poll) has its answer, and what that answer sends in turn has its own, before the next step, however
// busy the machine is. A request the servers leave unanswered is waited for once, not on every later frame.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class HeadlessFrame {
public:
    struct Hooks {
        std::function<void()> poll;                     // the host's connections and queues
        std::function<bool()> fetching;                 // an HTTP request is under way (always waited for)
        std::function<bool()> awaitsAnswer;             // something sent is not answered yet
        std::function<std::uint64_t()> framesSent;      // frames sent so far
        std::function<void()> forgiveOwed;              // the answers still owed will not be waited for
        std::function<void(double seconds)> moveClock;  // the run's clock, the stand-ins', the host's ticks
        std::function<void(double seconds)> step;       // the director's frame
        std::function<bool()> stopped;                  // the run is asked to end: no more waiting
    };

    explicit HeadlessFrame(Hooks hooks, std::chrono::milliseconds limit = std::chrono::seconds(2));

    void operator()(double seconds);

    // Polls until nothing is owed any more (true) or the wall-clock limit passes (false; what is still
    // owed is then forgiven and not waited for again until the next send).
    bool settle();

private:
    bool owed() const;

    Hooks hooks_;
    std::chrono::milliseconds limit_;
    std::optional<std::uint64_t> unansweredAt_;
};

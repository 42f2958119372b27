/*
 * Stores what the host hands over so that a test can inspect it afterwards. Each kind of call it
 * stores has its own list, and messages, events and ticks also add a line to one shared list that
 * shows how they interleave. Load progress stays out of that shared order, and a layout request
 * gets a null node and is not stored.
 */
#pragma once
// A client that writes down every entry-point call the host makes, in order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/HostServices.h"

namespace hosttest {

struct Received {
    int conn = 0;
    int mainCmd = 0;
    int subCmd = 0;
    std::string data;
    std::size_t length = 0;
};

struct HostEvent {
    std::string event;
    int kind = 0;
};

class RecordingClient : public host::ClientEntryPoints {
public:
    void recvNetMessage(int conn, int mainCmd, int subCmd, const std::string& data,
                        std::size_t length) override {
        messages.push_back({conn, mainCmd, subCmd, data, length});
        order.push_back("recv " + std::to_string(mainCmd) + "/" + std::to_string(subCmd));
        // Runs after the message is stored, so count already includes it. The reference points
        // into messages and holds only until the next message is added.
        if (onMessage) onMessage(messages.back());
    }
    std::string onHostEvent(const std::string& event, int kind, const std::string&) override {
        events.push_back({event, kind});
        order.push_back("event " + event);
        return "onHostEvent";
    }
    std::shared_ptr<engine::Node> onHostCreateLayout(const std::string&, int, const std::string&) override {
        return nullptr;
    }
    void onHostTick(std::optional<std::int64_t> runningMs) override {
        // A tick without a running time is stored as -1, which keeps it apart from a real time of
        // 0.
        ticks.push_back(runningMs.value_or(-1));
        order.push_back("tick " + std::to_string(runningMs.value_or(-1)));
    }
    void loadProcess(double percent) override { progress.push_back(percent); }

    std::size_t count(int mainCmd, int subCmd) const {
        std::size_t n = 0;
        for (const auto& m : messages)
            n += m.mainCmd == mainCmd && m.subCmd == subCmd;
        return n;
    }
    std::size_t eventCount(const std::string& event) const {
        std::size_t n = 0;
        for (const auto& e : events)
            n += e.event == event;
        return n;
    }

    std::vector<Received> messages;
    std::vector<HostEvent> events;
    std::vector<std::int64_t> ticks;
    std::vector<double> progress;
    std::vector<std::string> order;
    std::function<void(const Received&)> onMessage;
};

}  // namespace hosttest

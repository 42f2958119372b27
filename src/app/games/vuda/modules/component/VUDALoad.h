#pragma once
// The way into the fishing table: its fish collide in a physics world, so the table is always entered
// through here, behind the wait spinner.
#include <string>

class VUDALoad {
public:
    static constexpr const char* kLoadKey = "VUDA_Load";
    static constexpr double kLoadSeconds = 1;

    // The spinner at once, the online table 1 s later (a second call while one waits is refused).
    static void startVUDA();
    // The same for the offline table, which answers locally; nothing enters it yet.
    static void startOfflineVUDA();

private:
    static void start(const std::string& viewName);
};

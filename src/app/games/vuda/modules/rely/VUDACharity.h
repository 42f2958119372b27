#pragma once
// Relief money at the fishing table. When the server refuses a shot for want of coins, the table offers
// relief while claims are left for this visit (the count the table asked for on entering), else a quick
// recharge, with leaving the table as the recharge offer's other way out. One offer at a time: a refusal
// while one is open opens nothing more, however that offer is closed later.
#include <functional>
#include <memory>

struct MessageEntry;

class VUDACharity : public std::enable_shared_from_this<VUDACharity> {
public:
    static constexpr const char* kRechargeTitle = "提醒";
    static constexpr const char* kRechargeContent = "游戏币不足，￥30.0=33万游戏币";
    static constexpr const char* kClaimed = "救济金领取成功";
    static constexpr const char* kNotClaimed = "救济金领取失败";
    static constexpr const char* kPayKind = "普通充值";
    static constexpr const char* kPayAmount = "30";
    static constexpr const char* kPayChannel = "spread_id=1";
    static constexpr const char* kPayMethods = "1,2,3,4,5,6";

    struct Calls {
        std::function<void(const MessageEntry&)> send;  // an empty-bodied request to the game server
        std::function<void()> exit;                     // leaves the table at once
    };
    explicit VUDACharity(Calls calls) : calls_(std::move(calls)) {}

    // A shot was refused for want of coins.
    void checkMoney();
    // The relief query's answer: the claims left; a claim's answer (0: granted).
    void progressCheckCharity(int leftCounts);
    void progressGetCharity(int errorCode);

    // The offers' buttons.
    void _goGetCharity();
    void _goRechargeView();
    void _goExit();

    int charityCount() const { return charityCount_; }
    bool isShowing() const { return isShowing_; }

private:
    Calls calls_;
    int charityCount_ = 0;
    bool isShowing_ = false;
};

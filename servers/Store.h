#pragma once
// The accounts the servers know, kept in one JSON file in the data folder. Every change is written
// at once and crash-safely (temporary file, fsync, rename), so a restart keeps every player's coins.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "servers/PasswordHash.h"

namespace servers {

struct TaskProgress {
    std::int64_t count = 0;  // how far the player got
    int rewardsTaken = 0;
};

struct Account {
    std::int64_t userId = 0;
    std::string guestAccount;  // the device identifier it registered with; "" for none
    std::string machineId;
    std::string phone;  // bound phone number, "" when none
    PasswordHash password;
    std::string nickName;
    int gender = 2;
    int faceId = 1;
    std::int64_t score = 0;
    std::int64_t diamond = 0;
    int level = 1;
    int vipLevel = 0;
    std::int64_t lottery = 0;
    std::int64_t experience = 0;
    int serverMask = 0;
    bool bindBonusTaken = false;
    bool hasRecharged = false;
    int signInRun = 0;                // days signed in a row, up to the last sign-in
    std::int64_t lastSignInDay = -1;  // day number of the last sign-in
    std::int64_t lastShareDay = -1;
    std::int64_t reliefDay = -1;
    int reliefTaken = 0;  // relief claims on reliefDay
    std::map<int, TaskProgress> tasks;
};

class Store {
public:
    // An empty path keeps everything in memory.
    explicit Store(std::filesystem::path file);

    // Reads the file when it exists; a file that cannot be read is an error, never silently replaced.
    void load();
    // Writes every account; call after each change.
    void commit();

    Account* find(std::int64_t userId);
    Account* findByGuestAccount(const std::string& account);
    Account* findByPhone(const std::string& phone);
    Account* findByNickName(const std::string& nickName);
    Account& create(const std::string& guestAccount);
    std::vector<const Account*> accounts() const;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::int64_t nextUserId_ = 100001;
    std::map<std::int64_t, std::unique_ptr<Account>> accounts_;
};

}  // namespace servers

#pragma once
// The accounts the servers know, in an SQLite database in the data folder (WAL; payments synced to disk). Every
// account is also held in memory for reading; a change reaches memory only after its transaction
// committed, so a failed write leaves the player exactly as before. One server process owns a data
// folder at a time. An accounts.json left by older servers (or seeded by a test) is imported once.
//
// Threads: the services and every game table use one Store at once. A read hands out the account as it
// is (an unchanging copy that stays valid while held); writes are taken one at a time, and a change
// made through update(), stake(), settleRound() or savePayment() is applied to the account as it is at
// that moment, so that a table's debit and a hall's record change never undo each other. Reads never
// wait for a write's disk work.
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "servers/PasswordHash.h"

struct sqlite3;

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

    bool operator==(const Account&) const;
};

// A write that did not commit; nothing of it took effect.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Coins a game table holds for a player until its round is settled (a bet on an area, chips on a
// table, a win not yet paid out): taken from the account in the transaction that journals it.
struct Stake {
    std::string game;  // the table's game key ("brnn", ...)
    std::int64_t round = 0;
    std::int64_t userId = 0;
    int area = 0;  // the game's own slot for the stake (a bet area, a seat, a shot)
    std::int64_t amount = 0;
};

using AccountPtr = std::shared_ptr<const Account>;

// A settlement's change to one account: the credit (may be negative; coins never go below 0) and more
// changes to keep with it (task progress).
struct Credit {
    std::int64_t userId = 0;
    std::int64_t coins = 0;
    std::function<void(Account&)> also = nullptr;
};

// What a payment left behind, by its order id.
struct PaymentRecord {
    std::int64_t userId = 0;
    std::int64_t coins = 0;
};

class Store {
public:
    // An empty folder keeps everything in memory.
    explicit Store(std::filesystem::path dataDir);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Takes the data folder (refused while another server holds it), creates or opens the database,
    // imports an old accounts file once and loads every account. Throws with a readable message.
    void open();
    // Lets the data folder go; open() may follow again.
    void close();

    AccountPtr find(std::int64_t userId) const;
    AccountPtr findByGuestAccount(const std::string& account) const;
    AccountPtr findByPhone(const std::string& phone) const;
    AccountPtr findByNickName(const std::string& nickName) const;
    std::size_t size() const;
    std::vector<AccountPtr> accounts() const;

    // The id the next create() assigns.
    std::int64_t nextUserId() const;
    // Registers a new account from the draft (its userId is assigned) in one transaction; returns it.
    // `draft` may fill in what depends on the id.
    AccountPtr create(Account draft, const std::function<void(Account&)>& named = nullptr);
    // Changes the account as it is now, with no other write in between: `change` edits a copy and
    // returns whether to keep it; kept, the copy is written in one transaction and shown. Returns the
    // account as it is afterwards (nullptr: no such account).
    AccountPtr update(std::int64_t userId, const std::function<bool(Account&)>& change);
    // Writes the account whole, as given, in one transaction. Any change made since the copy was read is
    // undone: for tools and tests; the servers change accounts through update().
    void save(const Account& changed);
    // A payment: the order and the change to the account (as in update()) in one transaction. An order
    // id already recorded changes nothing and returns false.
    bool savePayment(const std::string& orderId, std::int64_t userId, std::int64_t coins,
                     const std::function<void(Account&)>& change);
    std::optional<PaymentRecord> payment(const std::string& orderId) const;

    // The open stakes of a round: see servers/StakeJournal.h, which the game tables use.
    // Takes the stake from its account and journals it in one transaction.
    void stake(const Stake& stake);
    // Credits the round's results to the accounts as they are and closes the round's stakes, in one
    // transaction.
    void settleRound(const std::string& game, std::int64_t round, const std::vector<Credit>& credits);
    // Gives every open stake of the round back (every round of every game when game is empty), in one
    // transaction; returns the coins given back per user.
    std::map<std::int64_t, std::int64_t> refundStakes(const std::string& game = {}, std::int64_t round = 0);
    std::vector<Stake> openStakes() const;

    std::filesystem::path databaseFile() const;

private:
    class Transaction;
    void createSchema();
    void importOldFile(const std::filesystem::path& file);
    void loadAll();
    void createStakeTable();
    void writeAccount(const Account& account, bool isNew);
    void writeAccounts(const std::vector<Account>& accounts);
    // Under writeMutex_: the account as it is (the writers' own view, which only they change).
    const Account* current(std::int64_t userId) const;
    void show(const Account& account);
    void showAll(const std::vector<Account>& accounts);
    void exec(const char* sql) const;
    // Copies the log into the database now and then on a thread and connection of its own, so that the
    // wait for the disk that it brings never falls on a commit.
    void startCheckpoints(const std::string& file);
    void stopCheckpoints();

    std::filesystem::path dataDir_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;
    // Writers take writeMutex_ (the database connection is theirs); the memory below changes under
    // mutex_ held exclusively, and readers hold it shared.
    mutable std::mutex writeMutex_;
    mutable std::shared_mutex mutex_;
    std::int64_t nextUserId_ = 100001;
    std::map<std::int64_t, std::shared_ptr<const Account>> accounts_;
    std::unordered_map<std::string, std::int64_t> byGuest_;
    std::unordered_map<std::string, std::int64_t> byPhone_;
    std::unordered_multimap<std::string, std::int64_t> byNick_;
};

}  // namespace servers

#pragma once
// The accounts the servers know, in an SQLite database in the data folder (WAL; payments synced to disk). Every
// account is also held in memory for reading. One server process owns a data folder at a time. An
// accounts.json left by older servers (or seeded by a test) is imported once.
//
// Writes go to the database on a thread of their own, which commits whatever is waiting in one
// transaction, so that no commit waits on the thread that asked for it unless it must:
// - The hall's changes (create, update, save, savePayment) wait for their commit: the account shows the
//   change only once it committed, a failed write leaves it exactly as before and throws. Only the
//   caller waits; registrations and changes of other threads commit in the same transaction.
// - The tables' changes (stake, settleRound, refundStakes of a round, adjust) show at once and commit
//   behind: the table goes on. A stake's debit and its journal entry are in one transaction, as are a
//   settlement's credits and the round's close. Frames sent under a SendGathering (Connection.h) that
//   made such a change go out only once it committed, so a bet is answered when its stake is kept. A
//   write that failed is tried again until it commits.
//
// Threads: the services and every game table use one Store at once. A read hands out the account as it
// is (an unchanging copy that stays valid while held); a change is applied to the account as it is at
// that moment, so that a table's debit and a hall's record change never undo each other. Reads never
// wait for a write's disk work.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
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
    // The same without waiting: `done` runs on the store's writing thread once the commit is in, with
    // the account (or nullptr and why it failed).
    using Done = std::function<void(AccountPtr account, const std::string& failure)>;
    void create(Account draft, const std::function<void(Account&)>& named, Done done);
    // Changes the account as it is now, with no other write in between: `change` edits a copy and
    // returns whether to keep it; kept, the copy is written in one transaction and shown. Returns the
    // account as it is afterwards (nullptr: no such account).
    AccountPtr update(std::int64_t userId, const std::function<bool(Account&)>& change);
    // The same without waiting for the commit; `done` as for create() (no such account: nullptr and "").
    // A change not kept (`change` returned false) is done at once.
    void update(std::int64_t userId, const std::function<bool(Account&)>& change, Done done);
    // A table's change to an account's coins (or what goes with them), shown at once and committed
    // behind, like a stake. `change` edits the account and returns whether to keep it; returns the
    // account as it is afterwards (nullptr: no such account).
    AccountPtr adjust(std::int64_t userId, const std::function<bool(Account&)>& change);
    // Writes the account whole, as given, in one transaction. Any change made since the copy was read is
    // undone: for tools and tests; the servers change accounts through update().
    void save(const Account& changed);
    // A payment: the order and the change to the account (as in update()) in one transaction. An order
    // id already recorded changes nothing and returns false.
    bool savePayment(const std::string& orderId, std::int64_t userId, std::int64_t coins,
                     const std::function<void(Account&)>& change);
    std::optional<PaymentRecord> payment(const std::string& orderId) const;

    // The open stakes of a round: see servers/StakeJournal.h, which the game tables use.
    // Takes the stake from its account and journals it in one transaction; throws (nothing changed)
    // when the coins do not cover it.
    void stake(const Stake& stake);
    // Credits the round's results to the accounts as they are and closes the round's stakes, in one
    // transaction.
    void settleRound(const std::string& game, std::int64_t round, const std::vector<Credit>& credits);
    // Gives every open stake of the round back (every round of every game when game is empty, which
    // waits for its commit), in one transaction; returns the coins given back per user.
    std::map<std::int64_t, std::int64_t> refundStakes(const std::string& game = {}, std::int64_t round = 0);
    std::vector<Stake> openStakes() const;

    // Before open(): no writing thread; every write commits at once on the thread that asks for it, as
    // one transaction (the client's in-process stand-ins, whose runs on a virtual clock count on a
    // request's answer and its writes coming in the same turn).
    void writeInTheCallersTurn() { inline_ = true; }
    // Waits until every write asked for so far has committed (or was given up: the store is closing and
    // the database refuses it).
    void flush();
    // Runs `done` (on the store's writing thread, or at once) when every write asked for so far has
    // committed.
    void whenCommitted(std::function<void()> done);

    std::filesystem::path databaseFile() const;

private:
    class Transaction;
    struct Write;
    struct Outcome;
    struct Batch;
    void createSchema();
    void importOldFile(const std::filesystem::path& file);
    void loadAll();
    void createStakeTable();
    // Under writeMutex_: the account as it is (the writers' own view, which only they change).
    const Account* current(std::int64_t userId) const;
    void show(const Account& account);
    void exec(const char* sql) const;
    // Copies the log into the database now and then on a thread and connection of its own, so that the
    // wait for the disk that it brings never falls on a commit.
    void startCheckpoints(const std::string& file);
    void stopCheckpoints();

    // Under writeMutex_: a table's change, shown now and queued; the caller's SendGathering waits for it.
    void writeBehind(std::unique_lock<std::mutex>& lock, Write write, const std::vector<Account>& changed);
    // Under `lock` (of writeMutex_): queues a hall's change (the accounts in confirming_) and waits for
    // its commit; throws StoreError when it failed. False: an order already recorded.
    bool writeAndWait(std::unique_lock<std::mutex>& lock, Write write);
    // The same, with `then` run on the writing thread once it is done instead of waiting.
    void writeThen(std::unique_lock<std::mutex>& lock, Write write, std::function<void(const Outcome&)> then);
    void waitToConfirm(std::unique_lock<std::mutex>& lock, std::int64_t userId);
    void startWriter();
    void stopWriter();
    void writerLoop();
    // Under `lock`: commits what is queued now, as one batch; true when the commit failed.
    bool runBatch(std::unique_lock<std::mutex>& lock, int& failures);
    // Writing in the caller's turn (writeInTheCallersTurn): the queue's batch, now.
    void writeNow(std::unique_lock<std::mutex>& lock);
    // On the writing thread, without writeMutex_: the batch's one transaction.
    void commitBatch(Batch& batch);

    std::filesystem::path dataDir_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::thread checkpointer_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopCheckpoints_ = false;
    // Writers take writeMutex_; the memory below changes under mutex_ held exclusively, and readers hold
    // it shared. The database connection is the writing thread's while it runs (dbMutex_ for the rest).
    mutable std::mutex writeMutex_;
    mutable std::shared_mutex mutex_;
    mutable std::mutex dbMutex_;
    std::int64_t nextUserId_ = 100001;
    std::map<std::int64_t, std::shared_ptr<const Account>> accounts_;
    std::unordered_map<std::string, std::int64_t> byGuest_;
    std::unordered_map<std::string, std::int64_t> byPhone_;
    std::unordered_multimap<std::string, std::int64_t> byNick_;

    // Under writeMutex_: the open stakes as the tables left them (the database has them once written).
    std::vector<Stake> stakes_;
    // Under writeMutex_: the writes not yet committed, oldest first, and the hall's changes waiting for
    // theirs: the account as it will be (the tables' changes since are applied to it as well).
    std::deque<Write> queue_;
    std::map<std::int64_t, Account> confirming_;
    std::condition_variable queued_;     // the writing thread's wake-up
    std::condition_variable committed_;  // a batch is done
    std::uint64_t lastSeq_ = 0;
    std::uint64_t doneSeq_ = 0;  // every write up to this one has committed (or was given up)
    bool writing_ = false;       // a batch is with the database
    bool stopWriter_ = false;
    bool accepting_ = false;  // open for writes
    bool inline_ = false;     // no writing thread: each write commits in its caller's turn
    std::multimap<std::uint64_t, std::function<void()>> waiters_;
    std::thread writer_;
};

}  // namespace servers

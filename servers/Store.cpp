/*
 * Keeps the accounts in memory and in a SQLite database, with one queue of writes between the two.
 * Account lookups are answered from memory. A change from the hall (create, update, save,
 * savePayment) waits in confirming_ and is shown after its commit; a change from a table (adjust,
 * stake, settleRound, refundStakes) is shown at once and written behind. runBatch takes the whole
 * queue into one transaction, then shows, fails or requeues what it held. writeMutex_ guards the
 * queue and the changes, mutex_ the account maps for readers, dbMutex_ the connection. open()
 * comes first; close() still tries to commit what is queued.
 */
#include "servers/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "engine/base/Log.h"
#include "servers/Connection.h"

namespace servers {
namespace {

using nlohmann::json;

constexpr std::int64_t kFirstUserId = 100001;
constexpr const char* kDatabaseName = "accounts.sqlite";
constexpr const char* kOldFileName = "accounts.json";
constexpr const char* kLockName = "hall-server.lock";

// insertSql, readAccount and bindAccount go by position in this list of 24, and updateSql uses the
// same positions as ?1 to ?24. A new column has to go into all of them, and into the CREATE TABLE
// and Account::operator==.
constexpr const char* kColumns =
    "user_id, guest_account, machine_id, phone, password_salt, password_hash, nick_name, gender, face_id, "
    "score, diamond, level, vip_level, lottery, experience, server_mask, bind_bonus_taken, has_recharged, "
    "sign_in_run, last_sign_in_day, last_share_day, relief_day, relief_taken, tasks";

std::string insertSql() {
    return std::string("INSERT INTO accounts (") + kColumns +
           ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
}

// Numbered parameters let bindAccount serve both statements: ?1 is the id in either, though here
// it stands in the WHERE at the end.
std::string updateSql() {
    // Every column but the key, in the order bindAccount binds them after it; the key goes last.
    return "UPDATE accounts SET guest_account=?2, machine_id=?3, phone=?4, password_salt=?5, password_hash=?6,"
           " nick_name=?7, gender=?8, face_id=?9, score=?10, diamond=?11, level=?12, vip_level=?13,"
           " lottery=?14, experience=?15, server_mask=?16, bind_bonus_taken=?17, has_recharged=?18,"
           " sign_in_run=?19, last_sign_in_day=?20, last_share_day=?21, relief_day=?22, relief_taken=?23,"
           " tasks=?24 WHERE user_id=?1";
}

// JSON keys are text, so the ids become strings: task 3 with count 5 and one reward taken gives
// {"3":{"count":5,"rewardsTaken":1}}. No tasks give {}.
std::string tasksText(const Account& a) {
    json tasks = json::object();
    for (const auto& [id, progress] : a.tasks)
        tasks[std::to_string(id)] = {{"count", progress.count}, {"rewardsTaken", progress.rewardsTaken}};
    return tasks.dump();
}

void readTasks(const json& tasks, Account& a) {
    if (!tasks.is_object()) return;
    for (const auto& [id, progress] : tasks.items()) {
        a.tasks[std::stoi(id)] = {progress.value("count", std::int64_t{0}), progress.value("rewardsTaken", 0)};
    }
}

// The form older servers wrote accounts.json in.
Account fromOldJson(const json& j) {
    // userId is the one field that must be there; at() throws without it. The others have a
    // default when missing, such as level 1, but a value of the wrong type still throws and stops
    // the import.
    Account a;
    a.userId = j.at("userId").get<std::int64_t>();
    a.guestAccount = j.value("guestAccount", "");
    a.machineId = j.value("machineId", "");
    a.phone = j.value("phone", "");
    a.password.salt = j.value("passwordSalt", "");
    a.password.hash = j.value("passwordHash", "");
    a.nickName = j.value("nickName", "");
    a.gender = j.value("gender", 2);
    a.faceId = j.value("faceId", 1);
    a.score = j.value("score", std::int64_t{0});
    a.diamond = j.value("diamond", std::int64_t{0});
    a.level = j.value("level", 1);
    a.vipLevel = j.value("vipLevel", 0);
    a.lottery = j.value("lottery", std::int64_t{0});
    a.experience = j.value("experience", std::int64_t{0});
    a.serverMask = j.value("serverMask", 0);
    a.bindBonusTaken = j.value("bindBonusTaken", false);
    a.hasRecharged = j.value("hasRecharged", false);
    a.signInRun = j.value("signInRun", 0);
    a.lastSignInDay = j.value("lastSignInDay", std::int64_t{-1});
    a.lastShareDay = j.value("lastShareDay", std::int64_t{-1});
    a.reliefDay = j.value("reliefDay", std::int64_t{-1});
    a.reliefTaken = j.value("reliefTaken", 0);
    if (auto tasks = j.find("tasks"); tasks != j.end()) readTasks(*tasks, a);
    return a;
}

// One prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary such as the result of
    // tasksText may end before step() runs.
    Statement& bind(int index, const std::string& value) {
        check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StoreError(std::string("database write failed: ") + sqlite3_errmsg(db_));
    }
    // A statement that has been stepped takes no new values until it is reset, so this comes
    // between two rows of one insert or update. The code sqlite3_reset returns is ignored: it
    // repeats a failure that step() has thrown already.
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                     : std::string();
    }

private:
    void check(int rc) const {
        if (rc != SQLITE_OK) throw StoreError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Each field takes the next column of kColumns, one read per statement so that the increments
// happen in order. Two swapped lines of the same type would swap two values without an error.
Account readAccount(const Statement& row) {
    Account a;
    int c = 0;
    a.userId = row.integer(c++);
    a.guestAccount = row.text(c++);
    a.machineId = row.text(c++);
    a.phone = row.text(c++);
    a.password.salt = row.text(c++);
    a.password.hash = row.text(c++);
    a.nickName = row.text(c++);
    a.gender = static_cast<int>(row.integer(c++));
    a.faceId = static_cast<int>(row.integer(c++));
    a.score = row.integer(c++);
    a.diamond = row.integer(c++);
    a.level = static_cast<int>(row.integer(c++));
    a.vipLevel = static_cast<int>(row.integer(c++));
    a.lottery = row.integer(c++);
    a.experience = row.integer(c++);
    a.serverMask = static_cast<int>(row.integer(c++));
    a.bindBonusTaken = row.integer(c++) != 0;
    a.hasRecharged = row.integer(c++) != 0;
    a.signInRun = static_cast<int>(row.integer(c++));
    a.lastSignInDay = row.integer(c++);
    a.lastShareDay = row.integer(c++);
    a.reliefDay = row.integer(c++);
    a.reliefTaken = static_cast<int>(row.integer(c++));
    // The false turns parse exceptions off: broken text gives a discarded value, which readTasks
    // takes as no tasks, so such a row does not keep the store from opening.
    readTasks(json::parse(row.text(c++), nullptr, false), a);
    return a;
}

void bindAccount(Statement& s, const Account& a) {
    int c = 0;
    auto next = [&c] { return ++c; };
    s.bind(next(), a.userId);
    s.bind(next(), a.guestAccount);
    s.bind(next(), a.machineId);
    s.bind(next(), a.phone);
    s.bind(next(), a.password.salt);
    s.bind(next(), a.password.hash);
    s.bind(next(), a.nickName);
    s.bind(next(), std::int64_t{a.gender});
    s.bind(next(), std::int64_t{a.faceId});
    s.bind(next(), a.score);
    s.bind(next(), a.diamond);
    s.bind(next(), std::int64_t{a.level});
    s.bind(next(), std::int64_t{a.vipLevel});
    s.bind(next(), a.lottery);
    s.bind(next(), a.experience);
    s.bind(next(), std::int64_t{a.serverMask});
    s.bind(next(), std::int64_t{a.bindBonusTaken});
    s.bind(next(), std::int64_t{a.hasRecharged});
    s.bind(next(), std::int64_t{a.signInRun});
    s.bind(next(), a.lastSignInDay);
    s.bind(next(), a.lastShareDay);
    s.bind(next(), a.reliefDay);
    s.bind(next(), std::int64_t{a.reliefTaken});
    s.bind(next(), tasksText(a));
}

}  // namespace

// The tasks are compared apart from the tied fields. With equal sizes, finding each of ours with
// the same values in the other map proves the two maps equal.
bool Account::operator==(const Account& o) const {
    auto tie = [](const Account& a) {
        return std::tie(a.userId, a.guestAccount, a.machineId, a.phone, a.password.salt, a.password.hash,
                        a.nickName, a.gender, a.faceId, a.score, a.diamond, a.level, a.vipLevel, a.lottery,
                        a.experience, a.serverMask, a.bindBonusTaken, a.hasRecharged, a.signInRun,
                        a.lastSignInDay, a.lastShareDay, a.reliefDay, a.reliefTaken);
    };
    if (tie(*this) != tie(o) || tasks.size() != o.tasks.size()) return false;
    for (const auto& [id, p] : tasks) {
        auto it = o.tasks.find(id);
        if (it == o.tasks.end() || it->second.count != p.count || it->second.rewardsTaken != p.rewardsTaken)
            return false;
    }
    return true;
}

// BEGIN IMMEDIATE .. COMMIT; anything short of a commit rolls back.
class Store::Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so a busy database shows up here and not
    // halfway through the changes. If it throws, no transaction is open and the destructor does
    // not run.
    explicit Transaction(const Store& store) : store_(store) { store_.exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // done_ is set after COMMIT has succeeded; when that throws, the destructor still rolls back
    // and frees the connection for the next transaction.
    void commit() {
        store_.exec("COMMIT");
        done_ = true;
    }

private:
    const Store& store_;
    bool done_ = false;
};

Store::Store(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

Store::~Store() {
    close();
}

std::filesystem::path Store::databaseFile() const {
    return dataDir_.empty() ? std::filesystem::path() : dataDir_ / kDatabaseName;
}

void Store::exec(const char* sql) const {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw StoreError("database: " + text);
    }
}

namespace {

// Password hashes and phone numbers: the folder and the database (whose journals SQLite makes with the
// database's mode) are the owner's alone.
void keepToOwner(const std::filesystem::path& folder, const std::string& database) {
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 ignored);
    // Made here before SQLite would make it, so that a new database starts with mode 0600. The
    // mode is ignored for a file already there, hence the fchmod.
    const int fd = ::open(database.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StoreError("cannot open " + database + ": " + std::strerror(errno));
    ::fchmod(fd, 0600);
    ::close(fd);
    for (const char* journal : {"-wal", "-shm", "-journal"})
        ::chmod((database + journal).c_str(), 0600);  // those of an older run, if any
}

}  // namespace

// The order matters: the lock comes before any touch of the database, accounts and stakes are in
// memory before the writer starts, and the writer runs before refundStakes(), which queues a write
// and waits for it. An exception inside the try goes through close(), so no thread, connection or
// lock stays behind.
void Store::open() {
    close();
    // Without a data folder the accounts live in memory and go with the connection: no lock, no
    // old file and no checkpoints.
    std::string target = ":memory:";
    if (!dataDir_.empty()) {
        std::filesystem::create_directories(dataDir_);
        const auto lock = dataDir_ / kLockName;
        lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd_ < 0) throw StoreError("cannot open " + lock.string() + ": " + std::strerror(errno));
        // The system drops a flock when the process ends, however it ends, so a leftover lock file
        // does not block the next start. LOCK_NB refuses at once instead of waiting.
        if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(lockFd_);
            lockFd_ = -1;
            throw StoreError("another hall-server is already using the data folder " + dataDir_.string() +
                             "; stop it or give this one another --data-dir");
        }
        target = databaseFile().string();
        keepToOwner(dataDir_, target);
    }
    try {
        // NOMUTEX leaves the connection without SQLite's own lock, so two threads must not use db_
        // at once; commitBatch and payment take dbMutex_ for that. A failed open may still leave a
        // handle, which close() frees.
        if (sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            throw StoreError("cannot open the database " + target + ": " +
                             (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        }
        sqlite3_busy_timeout(db_, 5000);
        exec("PRAGMA journal_mode=WAL");
        // A commit reaches the log at once (no kill loses it) and the disk at the next checkpoint; a
        // payment waits for the disk itself (below). A round's stakes survive a power cut either way: the
        // log keeps commits in order, and a stake lost with its debit or a settlement lost before its
        // stakes' refund leaves the coins of before the round.
        exec("PRAGMA synchronous=NORMAL");
        // Commits no longer checkpoint by themselves, so none of them pays for copying the log
        // into the database file; the thread of startCheckpoints does it about once a second.
        exec("PRAGMA wal_autocheckpoint=0");
        createSchema();
        createStakeTable();
        loadAll();
        startWriter();
        // Stakes left open were in a round that never settled: the server stopped without its clean stop.
        for (const auto& [userId, coins] : refundStakes())
            HC_LOG(Warn) << "store: " << coins << " coins of open stakes given back to user " << userId;
        if (!dataDir_.empty()) startCheckpoints(target);
    } catch (...) {
        close();
        throw;
    }
    HC_LOG(Info) << "store: " << accounts_.size() << " accounts loaded";
}

void Store::startCheckpoints(const std::string& file) {
    stopCheckpoints_ = false;
    // The thread has its own connection: sharing db_ would mean holding dbMutex_ during a
    // checkpoint, and commits would wait for it.
    checkpointer_ = std::thread([this, file] {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            HC_LOG(Warn) << "store: no checkpoint connection; the log grows until the server stops";
            sqlite3_close(db);
            return;
        }
        sqlite3_busy_timeout(db, 100);
        std::unique_lock lock(checkpointMutex_);
        while (!stopCheckpoints_) {
            // A wake-up without cause only brings a checkpoint early. The lock is dropped during
            // the checkpoint so that stopCheckpoints() can set its flag meanwhile; the loop
            // condition then sees it without another wait.
            checkpointWake_.wait_for(lock, std::chrono::seconds(1));
            if (stopCheckpoints_) break;
            lock.unlock();
            // Passive: it copies what no reader or writer holds and never makes a commit wait.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        sqlite3_close(db);
    });
}

void Store::stopCheckpoints() {
    if (!checkpointer_.joinable()) return;
    {
        std::lock_guard lock(checkpointMutex_);
        stopCheckpoints_ = true;
    }
    checkpointWake_.notify_all();
    checkpointer_.join();
}

// The writer stops first, while the database is still open for what is queued, then the checkpoint
// thread, then the connection. Closed as the last one, it lets SQLite fold the log into the
// database file. The lock goes after that, so no other server gets in earlier. It also works on a
// store that was never opened, as open() calls it first.
void Store::close() {
    stopWriter();
    stopCheckpoints();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the lock
        lockFd_ = -1;
    }
    accounts_.clear();
    byGuest_.clear();
    byPhone_.clear();
    byNick_.clear();
    stakes_.clear();
    confirming_.clear();
    nextUserId_ = kFirstUserId;
}

void Store::createSchema() {
    // Schema and import share one transaction: a kill or a bad old file leaves no schema row
    // behind, and the next start begins again from nothing.
    Transaction tx(*this);
    exec("CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    Statement version(db_, "SELECT value FROM meta WHERE key = 'schema'");
    if (version.step()) {  // made before; the transaction only read
        if (!dataDir_.empty() && std::filesystem::exists(dataDir_ / kOldFileName)) {
            HC_LOG(Warn) << "store: " << kOldFileName << " is ignored; its accounts were imported before";
        }
        return;
    }

    exec("CREATE TABLE accounts ("
         " user_id INTEGER PRIMARY KEY, guest_account TEXT NOT NULL, machine_id TEXT NOT NULL,"
         " phone TEXT NOT NULL, password_salt TEXT NOT NULL, password_hash TEXT NOT NULL,"
         " nick_name TEXT NOT NULL, gender INTEGER NOT NULL, face_id INTEGER NOT NULL, score INTEGER NOT NULL,"
         " diamond INTEGER NOT NULL, level INTEGER NOT NULL, vip_level INTEGER NOT NULL,"
         " lottery INTEGER NOT NULL, experience INTEGER NOT NULL, server_mask INTEGER NOT NULL,"
         " bind_bonus_taken INTEGER NOT NULL, has_recharged INTEGER NOT NULL, sign_in_run INTEGER NOT NULL,"
         " last_sign_in_day INTEGER NOT NULL, last_share_day INTEGER NOT NULL, relief_day INTEGER NOT NULL,"
         " relief_taken INTEGER NOT NULL, tasks TEXT NOT NULL)");
    // The unique rule leaves out empty values, since many accounts may have no guest account or no
    // phone. A second account with the same phone is refused when its row is written, and
    // commitBatch fails that change alone.
    exec("CREATE UNIQUE INDEX accounts_guest ON accounts (guest_account) WHERE guest_account <> ''");
    exec("CREATE UNIQUE INDEX accounts_phone ON accounts (phone) WHERE phone <> ''");
    exec("CREATE TABLE payments (order_id TEXT PRIMARY KEY, user_id INTEGER NOT NULL,"
         " coins INTEGER NOT NULL)");
    exec("INSERT INTO meta (key, value) VALUES ('schema', 1), ('next_user_id', 100001)");
    if (!dataDir_.empty()) {
        const auto old = dataDir_ / kOldFileName;
        if (std::filesystem::exists(old)) importOldFile(old);
    }
    // The rename comes after the commit. A stop between the two leaves the file in place, and the
    // next start finds the schema row and ignores the file with a warning, so nothing is imported
    // twice.
    tx.commit();
    if (!dataDir_.empty() && std::filesystem::exists(dataDir_ / kOldFileName)) {
        // Imported: renamed so that nobody edits it expecting the servers to notice.
        std::error_code ignored;
        std::filesystem::rename(dataDir_ / kOldFileName, dataDir_ / "accounts.json.imported", ignored);
    }
}

// Kept out of createSchema, which returns early once the schema row exists; a database without
// this table gets it here.
void Store::createStakeTable() {
    exec("CREATE TABLE IF NOT EXISTS open_stakes (game TEXT NOT NULL, round INTEGER NOT NULL,"
         " user_id INTEGER NOT NULL, area INTEGER NOT NULL, amount INTEGER NOT NULL)");
    exec("CREATE INDEX IF NOT EXISTS open_stakes_round ON open_stakes (game, round)");
}

void Store::importOldFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Account> imported;
    // Ends as the highest of the first id, the file's own counter and each id plus one: a counter
    // of 100005 with accounts 100001 and 100009 gives 100010, so a new account cannot take an
    // imported id.
    std::int64_t next = kFirstUserId;
    try {
        const auto doc = json::parse(text.str());
        next = std::max(next, doc.value("nextUserId", kFirstUserId));
        for (const auto& entry : doc.at("accounts")) {
            imported.push_back(fromOldJson(entry));
            next = std::max(next, imported.back().userId + 1);
        }
    } catch (const std::exception& e) {
        throw StoreError("cannot read the accounts in " + file.string() + ": " + e.what());
    }
    Statement insert(db_, insertSql());
    for (const auto& account : imported) {
        bindAccount(insert, account);
        try {
            // Two entries with the same id, phone or guest account break a unique rule here; the
            // error leaves createSchema and rolls back the whole import.
            insert.step();
        } catch (const StoreError& e) {
            throw StoreError("cannot import user " + std::to_string(account.userId) + " from " + file.string() +
                             ": " + e.what());
        }
        insert.reset();
    }
    Statement(db_, "UPDATE meta SET value = ? WHERE key = 'next_user_id'").bind(1, next).step();
    HC_LOG(Info) << "store: " << imported.size() << " accounts imported from " << file.filename().string();
}

void Store::loadAll() {
    Statement next(db_, "SELECT value FROM meta WHERE key = 'next_user_id'");
    if (next.step()) nextUserId_ = std::max(kFirstUserId, next.integer(0));
    Statement rows(db_, std::string("SELECT ") + kColumns + " FROM accounts");
    while (rows.step()) {
        show(readAccount(rows));
        // accounts_ is ordered by id, so rbegin() is the highest so far, and the counter gets past
        // it even when the row in meta is behind.
        nextUserId_ = std::max(nextUserId_, accounts_.rbegin()->first + 1);
    }
    Statement stakes(db_, "SELECT game, round, user_id, area, amount FROM open_stakes ORDER BY rowid");
    while (stakes.step()) {
        stakes_.push_back({stakes.text(0), stakes.integer(1), stakes.integer(2), static_cast<int>(stakes.integer(3)),
                           stakes.integer(4)});
    }
}

// Takes no lock itself: the caller holds writeMutex_, and once loading is over show() is called
// with that mutex held. The pointer is good until the next show() of the account, so callers copy
// the account before they change it.
const Account* Store::current(std::int64_t userId) const {
    auto it = accounts_.find(userId);
    return it == accounts_.end() ? nullptr : it->second.get();
}

// Makes this the account readers see and keeps the three indexes in step. The old entries go
// first, or a changed phone would still find the account under the old number.
void Store::show(const Account& account) {
    std::unique_lock lock(mutex_);
    auto& slot = accounts_[account.userId];
    if (slot) {
        if (!slot->guestAccount.empty()) byGuest_.erase(slot->guestAccount);
        if (!slot->phone.empty()) byPhone_.erase(slot->phone);
        // Nicknames can repeat, so only the entry with this user's id is taken out.
        auto [from, to] = byNick_.equal_range(slot->nickName);
        for (auto it = from; it != to; ++it) {
            if (it->second == account.userId) {
                byNick_.erase(it);
                break;
            }
        }
    }
    slot = std::make_shared<const Account>(account);  // whoever holds the one before keeps it
    if (!account.guestAccount.empty()) byGuest_[account.guestAccount] = account.userId;
    if (!account.phone.empty()) byPhone_[account.phone] = account.userId;
    byNick_.emplace(account.nickName, account.userId);
}

// The hall's wait for its write.
struct Store::Outcome {
    bool done = false;
    bool kept = false;  // false: not to be kept (an order already recorded), or failed
    std::string error;  // why it failed
    std::function<void(const Outcome&)> then;  // for a caller that does not wait
};

// One change waiting for the database.
struct Store::Write {
    std::uint64_t seq = 0;
    bool confirmed = false;  // the hall's: it waits, and fails alone
    bool payment = false;    // its commit waits for the disk
    bool isNew = false;      // a registration: its row is inserted
    std::vector<std::int64_t> users;  // the accounts whose rows it changes
    // More statements of the change, in its transaction (the journal, the order); false: a hall's change
    // not to be kept after all.
    std::function<bool(sqlite3*)> sql;
    // Set for the hall's writes alone. It is shared because the waiting caller still reads it
    // after the write has left with its batch.
    std::shared_ptr<Outcome> outcome;
    enum class Status { Waiting, Kept, NotKept, Failed } status = Status::Waiting;
    std::string error;
};

// The writes taken for one transaction, with the accounts as they were when it was taken.
struct Store::Batch {
    std::vector<Write> writes;
    std::map<std::int64_t, Account> shown;       // as the tables left them
    std::map<std::int64_t, Account> confirming;  // with the hall's change waiting for this commit
    std::string error;                           // the transaction failed
};

void Store::startWriter() {
    stopWriter_ = false;
    accepting_ = true;
    // With inline_ set there is no thread: the calling thread commits in writeNow(), and the waits
    // below test writer_.joinable() so as not to wait for a thread that is not there.
    if (!inline_) writer_ = std::thread([this] { writerLoop(); });
}

// Refuses new writes, lets the queue run empty and then runs the callbacks still waiting, since no
// later commit will release them. A second call returns at accepting_. The join happens without
// writeMutex_, which the thread needs for its last batches.
void Store::stopWriter() {
    {
        std::unique_lock lock(writeMutex_);
        if (!accepting_) return;
        stopWriter_ = true;
        accepting_ = false;
        if (inline_) {
            // What failed before is tried a last few times.
            for (int failures = 0; !queue_.empty() && failures < 3;) runBatch(lock, failures);
        }
    }
    queued_.notify_all();
    if (writer_.joinable()) writer_.join();
    std::multimap<std::uint64_t, std::function<void()>> left;
    {
        std::lock_guard lock(writeMutex_);
        left.swap(waiters_);
        committed_.notify_all();
    }
    for (auto& [seq, done] : left)
        done();
}

void Store::writerLoop() {
    std::unique_lock lock(writeMutex_);
    int failures = 0;
    for (;;) {
        queued_.wait(lock, [this] { return stopWriter_ || !queue_.empty(); });
        // Stopping ends the loop only with an empty queue, so what was queued before still gets
        // its commit or its last tries.
        if (queue_.empty()) break;
        if (!runBatch(lock, failures)) continue;
        // Tried again after a pause, unless stopping.
        if (!queue_.empty() && !stopWriter_) {
            lock.unlock();
            // The pause grows by 50 ms with each failure in a row: 50, 100, 150 and so on, up to
            // 1000 from the 20th. The lock is dropped so that callers can go on queueing.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1000, 50 * failures)));
            lock.lock();
        }
    }
}

// runBatch lets go of the lock while it commits, so another caller may be in the middle of a
// batch. This waits for it and then looks again, as a different thread may have taken this write
// along.
void Store::writeNow(std::unique_lock<std::mutex>& lock) {
    if (!inline_ || queue_.empty()) return;
    committed_.wait(lock, [this] { return !writing_; });
    int failures = 0;
    if (!queue_.empty()) runBatch(lock, failures);
}

// Takes the whole queue, commits it with the lock released and then settles each write. It needs
// the lock held and a queue that is not empty, and returns with the lock held; state may have
// changed, as the lock was open in between. Writes queued during the commit go into the next
// batch. True means the transaction as a whole failed; a hall's change that fails by itself does
// not count.
bool Store::runBatch(std::unique_lock<std::mutex>& lock, int& failures) {
    std::vector<std::function<void()>> ready;  // run without the lock
    auto finish = [&ready](Outcome& outcome, bool kept, const std::string& error) {
        outcome.done = true;
        outcome.kept = kept;
        outcome.error = error;
        // Callbacks are put aside because they may call update() or another method that takes
        // writeMutex_, which would lock up here.
        if (auto then = std::move(outcome.then)) {
            ready.push_back([then = std::move(then), result = outcome] { then(result); });
        }
    };
    Batch batch;
    batch.writes.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    for (const auto& write : batch.writes) {
        for (const auto userId : write.users) {
            // Copied under the lock. What the tables change after this moment has a write of its
            // own, which gets a fresh copy in the next batch.
            if (const Account* account = current(userId)) batch.shown.emplace(userId, *account);
            if (auto it = confirming_.find(userId); it != confirming_.end()) batch.confirming.emplace(userId, it->second);
        }
    }
    writing_ = true;
    lock.unlock();
    commitBatch(batch);
    lock.lock();
    writing_ = false;
    const std::uint64_t last = batch.writes.back().seq;
    const bool failed = !batch.error.empty();
    if (failed) {
        // The hall's changes fail with it; the tables' are in memory already and are tried again.
        std::vector<Write> again;
        for (auto& write : batch.writes) {
            if (!write.confirmed) {
                again.push_back(std::move(write));
                continue;
            }
            for (const auto userId : write.users) confirming_.erase(userId);
            finish(*write.outcome, false, batch.error);
        }
        ++failures;
        HC_LOG(Error) << "store: a commit failed (" << batch.error << "); " << again.size()
                      << " changes of the tables are tried again";
        // The failures are counted in a row, those from before the stop included. Without this
        // limit a database that keeps failing would hold up stopWriter() for good.
        if (stopWriter_ && failures >= 3) {
            HC_LOG(Error) << "store: stopping with " << again.size() << " changes of the tables not kept";
            again.clear();
        }
        // Every write before the first tried again is done with.
        doneSeq_ = again.empty() ? last : std::max(doneSeq_, again.front().seq - 1);
        // Put in front of what was queued meanwhile, which keeps the writes in order of seq. When
        // 5 (a hall's) and 6 (a table's) fail together, 6 returns here and doneSeq_ reaches 5, so
        // callbacks waiting for 6 stay.
        queue_.insert(queue_.begin(), std::make_move_iterator(again.begin()), std::make_move_iterator(again.end()));
    } else {
        failures = 0;
        for (auto& write : batch.writes) {
            if (!write.confirmed) continue;
            for (const auto userId : write.users) {
                auto it = confirming_.find(userId);
                if (it == confirming_.end()) continue;
                // The account as it is now: the tables' changes since are in it too.
                if (write.status == Write::Status::Kept) show(it->second);
                confirming_.erase(it);
            }
            // Comes after show(), so that a waiting caller or a callback finds the new account.
            // NotKept arrives as kept false with an empty error, which is how callers tell it from
            // a failure.
            finish(*write.outcome, write.status == Write::Status::Kept, write.error);
        }
        doneSeq_ = last;
    }
    committed_.notify_all();
    for (auto it = waiters_.begin(); it != waiters_.end() && it->first <= doneSeq_;) {
        ready.push_back(std::move(it->second));
        it = waiters_.erase(it);
    }
    if (!ready.empty()) {
        lock.unlock();
        for (auto& done : ready)
            done();
        lock.lock();
    }
    return failed;
}

// Writes one batch in one transaction, holding dbMutex_ but not writeMutex_. The tables' own
// statements run in queue order, while an account's row is written once at the end: ten stakes of
// one user, with no hall's change, give ten journal rows and one UPDATE. A StoreError outside a
// hall's change undoes the lot and goes into batch.error for runBatch.
void Store::commitBatch(Batch& batch) {
    std::lock_guard db(dbMutex_);
    const bool payment = std::any_of(batch.writes.begin(), batch.writes.end(), [](const Write& w) { return w.payment; });
    try {
        // Real money: this commit waits until the disk has it.
        if (payment) exec("PRAGMA synchronous=FULL");
        // Declared before tx and so destroyed after it: SQLite refuses to change synchronous
        // inside a transaction, which is also why FULL is set before tx begins. Plain
        // sqlite3_exec, as a destructor must not throw.
        struct Back {
            const Store& store;
            bool payment;
            ~Back() {
                if (payment) sqlite3_exec(store.db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
            }
        } back{*this, payment};
        Transaction tx(*this);
        // Prepared once for the lot.
        Statement insert(db_, insertSql());
        Statement update(db_, updateSql());
        auto writeRow = [this, &insert, &update](const Account& account, bool isNew) {
            Statement& write = isNew ? insert : update;
            write.reset();
            bindAccount(write, account);
            write.step();
            // An UPDATE that finds no row is no error to SQLite, so the count is checked.
            if (!isNew && sqlite3_changes(db_) != 1)
                throw StoreError("no stored account " + std::to_string(account.userId));
        };
        std::set<std::int64_t> tableRows;
        std::set<std::int64_t> written;  // by a hall's change, with the tables' changes in them
        std::int64_t nextUserId = 0;
        for (auto& write : batch.writes) {
            if (!write.confirmed) {
                if (write.sql) write.sql(db_);
                tableRows.insert(write.users.begin(), write.users.end());
                continue;
            }
            // Each of the hall's changes on its own: one that fails leaves the others.
            exec("SAVEPOINT hall");
            try {
                // The extra statement runs first and decides: when a payment's order is already
                // recorded it returns false, and the account's row is left alone.
                const bool keep = !write.sql || write.sql(db_);
                if (keep) {
                    for (const auto userId : write.users) writeRow(batch.confirming.at(userId), write.isNew);
                }
                exec("RELEASE hall");
                write.status = keep ? Write::Status::Kept : Write::Status::NotKept;
                if (keep) written.insert(write.users.begin(), write.users.end());
                if (keep && write.isNew) nextUserId = std::max(nextUserId, write.users.back() + 1);
            } catch (const StoreError& e) {
                // ROLLBACK TO undoes the change but leaves the savepoint open, so RELEASE is still
                // needed. Neither goes through exec(), whose throw from here would fail the whole
                // batch.
                sqlite3_exec(db_, "ROLLBACK TO hall", nullptr, nullptr, nullptr);
                sqlite3_exec(db_, "RELEASE hall", nullptr, nullptr, nullptr);
                write.status = Write::Status::Failed;
                write.error = e.what();
            }
        }
        // A user's waiting copy has the tables' changes in it already. From 1000 coins, with a
        // bonus of 500 waiting and a stake of 200, the shown account has 800 and the waiting one
        // 1300; writing 800 after 1300 would lose the bonus. If the hall's change failed, 800 is
        // the row to write.
        for (const auto userId : tableRows) {
            auto it = batch.shown.find(userId);
            if (!written.count(userId) && it != batch.shown.end()) writeRow(it->second, false);
        }
        // max() keeps the counter from going back. It commits together with the new accounts, so
        // their ids are not given out again after a restart.
        if (nextUserId != 0)
            Statement(db_, "UPDATE meta SET value = max(value, ?) WHERE key = 'next_user_id'").bind(1, nextUserId).step();
        tx.commit();
    } catch (const StoreError& e) {
        batch.error = e.what();
    }
}

// Queues a hall's change and sleeps until its batch is over. The caller has already put the new
// account in confirming_, so a refusal takes it out again; otherwise later changes of the account
// would wait for a write that does not exist.
bool Store::writeAndWait(std::unique_lock<std::mutex>& lock, Write write) {
    if (!accepting_) {
        for (const auto userId : write.users) confirming_.erase(userId);
        throw StoreError("the store is not open");
    }
    write.confirmed = true;
    write.outcome = std::make_shared<Outcome>();
    auto outcome = write.outcome;
    write.seq = ++lastSeq_;
    queue_.push_back(std::move(write));
    queued_.notify_one();
    writeNow(lock);
    committed_.wait(lock, [&outcome] { return outcome->done; });
    if (!outcome->error.empty()) throw StoreError(outcome->error);
    return outcome->kept;
}

// Queues without sleeping: then runs on the thread that commits the batch, without the lock. With
// inline_ set that can be before this returns.
void Store::writeThen(std::unique_lock<std::mutex>& lock, Write write, std::function<void(const Outcome&)> then) {
    if (!accepting_) {
        for (const auto userId : write.users) confirming_.erase(userId);
        throw StoreError("the store is not open");
    }
    write.confirmed = true;
    write.outcome = std::make_shared<Outcome>();
    write.outcome->then = std::move(then);
    write.seq = ++lastSeq_;
    queue_.push_back(std::move(write));
    queued_.notify_one();
    writeNow(lock);
}

// confirming_ has room for one change per account, and a second would overwrite the first. The
// wait drops the lock, so callers read the account after it, not before.
void Store::waitToConfirm(std::unique_lock<std::mutex>& lock, std::int64_t userId) {
    committed_.wait(lock, [this, userId] { return !confirming_.count(userId) || !writer_.joinable(); });
}

// show() comes first because the write carries only user ids; runBatch copies the rows from
// memory. A failed commit is not reported to the caller but tried again.
void Store::writeBehind(std::unique_lock<std::mutex>& lock, Write write, const std::vector<Account>& changed) {
    for (const auto& account : changed)
        show(account);
    const auto seq = write.seq = ++lastSeq_;
    queue_.push_back(std::move(write));
    queued_.notify_one();
    writeNow(lock);
    // What the caller sends with this change goes out once it is kept.
    if (inline_) return;  // committed already (or to be tried with the next write)
    SendGathering::holdUntil([this, seq](std::function<void()> release) {
        // The commit may be over by the time this runs, so doneSeq_ is checked under the lock; a
        // callback stored too late would sit there until another batch.
        std::unique_lock waiting(writeMutex_);
        if (doneSeq_ >= seq || !writer_.joinable()) {
            waiting.unlock();
            return release();
        }
        waiters_.emplace(seq, std::move(release));
    });
}

// Waits for everything queued so far, not for one write. With nothing pending, or no writer
// thread, done runs at once on the calling thread.
void Store::whenCommitted(std::function<void()> done) {
    std::unique_lock lock(writeMutex_);
    if (doneSeq_ >= lastSeq_ || !writer_.joinable()) {
        lock.unlock();
        return done();
    }
    waiters_.emplace(lastSeq_, std::move(done));
}

void Store::flush() {
    std::unique_lock lock(writeMutex_);
    const auto target = lastSeq_;
    committed_.wait(lock, [this, target] { return doneSeq_ >= target || !writer_.joinable(); });
}

// The id is taken before the write, so a registration that fails leaves a gap in the numbers.
// named runs with the id set and writeMutex_ held, so it must not call a method that takes that
// mutex. Until the commit the account is in confirming_ alone, and no lookup finds it.
AccountPtr Store::create(Account draft, const std::function<void(Account&)>& named) {
    std::unique_lock lock(writeMutex_);
    if (!db_) throw StoreError("the store is not open");
    {
        std::unique_lock memory(mutex_);
        draft.userId = nextUserId_++;
    }
    if (named) named(draft);
    const auto userId = draft.userId;
    confirming_[userId] = std::move(draft);
    Write write;
    write.isNew = true;
    write.users = {userId};
    writeAndWait(lock, std::move(write));
    return accounts_.at(userId);
}

// done gets the new account, or null with the reason when the write failed. A store that is not
// open throws instead, without calling done.
void Store::create(Account draft, const std::function<void(Account&)>& named, Done done) {
    std::unique_lock lock(writeMutex_);
    if (!db_) throw StoreError("the store is not open");
    {
        std::unique_lock memory(mutex_);
        draft.userId = nextUserId_++;
    }
    if (named) named(draft);
    const auto userId = draft.userId;
    confirming_[userId] = std::move(draft);
    Write write;
    write.isNew = true;
    write.users = {userId};
    writeThen(lock, std::move(write), [this, userId, done = std::move(done)](const Outcome& outcome) {
        done(outcome.kept ? find(userId) : nullptr, outcome.error);
    });
}

// done gets null with an empty text for an unknown user, the unchanged account when change returns
// false, the new one after the commit, and null with the error when that failed. change runs under
// writeMutex_, possibly later and on another thread if an earlier change is still waiting.
void Store::update(std::int64_t userId, const std::function<bool(Account&)>& change, Done done) {
    std::unique_lock lock(writeMutex_);
    // One change of an account waits at a time; a later one is made on the account it leaves.
    if (confirming_.count(userId)) {
        lock.unlock();
        return whenCommitted([this, userId, change, done = std::move(done)] { update(userId, change, done); });
    }
    const Account* account = current(userId);
    if (!account) {
        lock.unlock();
        return done(nullptr, "");
    }
    Account changed = *account;
    if (!change(changed)) {
        auto as = accounts_.at(userId);
        lock.unlock();
        return done(as, "");
    }
    if (!db_) throw StoreError("the store is not open");
    confirming_[userId] = std::move(changed);
    Write write;
    write.users = {userId};
    writeThen(lock, std::move(write), [this, userId, done = std::move(done)](const Outcome& outcome) {
        done(outcome.error.empty() ? find(userId) : nullptr, outcome.error);
    });
}

// Sleeps until the account's earlier hall's change is through and then until its own is; a failed
// commit throws and the change is not shown. It must not be called from a callback on the writer
// thread, which would then wait for itself.
AccountPtr Store::update(std::int64_t userId, const std::function<bool(Account&)>& change) {
    std::unique_lock lock(writeMutex_);
    waitToConfirm(lock, userId);
    const Account* account = current(userId);
    if (!account) return nullptr;
    Account changed = *account;
    if (!change(changed)) return accounts_.at(userId);
    if (!db_) throw StoreError("the store is not open");
    confirming_[userId] = std::move(changed);
    Write write;
    write.users = {userId};
    writeAndWait(lock, std::move(write));
    return accounts_.at(userId);
}

// change can run twice, on the shown account and on the copy waiting in confirming_, so it should
// depend only on the account it is given. The result of the second run is not looked at.
AccountPtr Store::adjust(std::int64_t userId, const std::function<bool(Account&)>& change) {
    std::unique_lock lock(writeMutex_);
    const Account* account = current(userId);
    if (!account) return nullptr;
    Account changed = *account;
    if (!change(changed)) return accounts_.at(userId);
    if (!db_) throw StoreError("the store is not open");
    if (auto it = confirming_.find(userId); it != confirming_.end()) change(it->second);
    Write write;
    write.users = {userId};
    writeBehind(lock, std::move(write), {changed});
    return accounts_.at(userId);
}

// The account given replaces the stored one as a whole. An unknown id throws and is not inserted;
// new accounts go through create().
void Store::save(const Account& changed) {
    std::unique_lock lock(writeMutex_);
    if (!db_) throw StoreError("the store is not open");
    waitToConfirm(lock, changed.userId);
    if (!current(changed.userId)) throw StoreError("no account " + std::to_string(changed.userId));
    confirming_[changed.userId] = changed;
    Write write;
    write.users = {changed.userId};
    writeAndWait(lock, std::move(write));
}

// False means the order id was recorded before: change has run on a copy, but that copy is dropped
// and no coins are added twice. True comes once the order and the account are committed together.
bool Store::savePayment(const std::string& orderId, std::int64_t userId, std::int64_t coins,
                        const std::function<void(Account&)>& change) {
    std::unique_lock lock(writeMutex_);
    if (!db_) throw StoreError("the store is not open");
    waitToConfirm(lock, userId);
    const Account* account = current(userId);
    if (!account) throw StoreError("no account " + std::to_string(userId));
    Account changed = *account;
    change(changed);
    confirming_[userId] = std::move(changed);
    Write write;
    write.payment = true;
    write.users = {userId};
    write.sql = [orderId, userId, coins](sqlite3* db) {
        Statement order(db, "INSERT INTO payments (order_id, user_id, coins) VALUES (?, ?, ?) "
                            "ON CONFLICT (order_id) DO NOTHING");
        order.bind(1, orderId).bind(2, userId).bind(3, coins).step();
        return sqlite3_changes(db) != 0;
    };
    return writeAndWait(lock, std::move(write));
}

// Asks the database itself. commitBatch holds dbMutex_ for a whole batch, so this reads between
// two of them, and an order still in the queue is not found yet.
std::optional<PaymentRecord> Store::payment(const std::string& orderId) const {
    std::lock_guard db(dbMutex_);
    if (!db_) return std::nullopt;
    Statement query(db_, "SELECT user_id, coins FROM payments WHERE order_id = ?");
    query.bind(1, orderId);
    if (!query.step()) return std::nullopt;
    return PaymentRecord{query.integer(0), query.integer(1)};
}

// Checked against the shown coins, not against a hall's change still waiting. The debit and the
// journal row are one write and reach the database together or not at all, so after a kill the
// refund finds a row only where the coins were taken.
void Store::stake(const Stake& stake) {
    std::unique_lock lock(writeMutex_);
    if (!db_) throw StoreError("the store is not open");
    const Account* account = current(stake.userId);
    if (!account) throw StoreError("no account " + std::to_string(stake.userId));
    if (stake.amount <= 0 || account->score < stake.amount) throw StoreError("a stake the coins do not cover");
    Account changed = *account;
    changed.score -= stake.amount;
    // The waiting copy is debited too: it replaces the shown account when its commit succeeds, and
    // without this the stake's coins would come back.
    if (auto it = confirming_.find(stake.userId); it != confirming_.end())
        it->second.score = std::max<std::int64_t>(0, it->second.score - stake.amount);
    stakes_.push_back(stake);
    Write write;
    write.users = {stake.userId};
    write.sql = [stake](sqlite3* db) {
        Statement(db, "INSERT INTO open_stakes (game, round, user_id, area, amount) VALUES (?, ?, ?, ?, ?)")
            .bind(1, stake.game)
            .bind(2, stake.round)
            .bind(3, stake.userId)
            .bind(4, std::int64_t{stake.area})
            .bind(5, stake.amount)
            .step();
        return true;
    };
    writeBehind(lock, std::move(write), {changed});
}

// Credits of unknown users are passed over, and the round's stakes are closed even without
// credits. The DELETE and the new rows share a transaction, so a kill leaves either open stakes to
// refund or the finished results.
void Store::settleRound(const std::string& game, std::int64_t round, const std::vector<Credit>& credits) {
    std::unique_lock lock(writeMutex_);
    if (!db_) throw StoreError("the store is not open");
    // One changed copy per account, whatever the number of its credits.
    std::map<std::int64_t, Account> changed;
    for (const auto& credit : credits) {
        auto it = changed.find(credit.userId);
        if (it == changed.end()) {
            const Account* account = current(credit.userId);
            if (!account) continue;
            it = changed.emplace(credit.userId, *account).first;
        }
        auto apply = [&credit](Account& account) {
            // The floor applies after each credit, so their order counts: 50 coins with -80 and
            // then +100 end at 100, with +100 and then -80 at 70.
            account.score = std::max<std::int64_t>(0, account.score + credit.coins);
            if (credit.also) credit.also(account);
        };
        apply(it->second);
        if (auto waiting = confirming_.find(credit.userId); waiting != confirming_.end()) apply(waiting->second);
    }
    std::erase_if(stakes_, [&](const Stake& s) { return s.game == game && s.round == round; });
    Write write;
    std::vector<Account> accounts;
    accounts.reserve(changed.size());
    for (auto& [id, account] : changed) {
        write.users.push_back(id);
        accounts.push_back(std::move(account));
    }
    write.sql = [game, round](sqlite3* db) {
        Statement(db, "DELETE FROM open_stakes WHERE game = ? AND round = ?").bind(1, game).bind(2, round).step();
        return true;
    };
    writeBehind(lock, std::move(write), accounts);
}

// An empty game stands for every round of every game, as open() uses it, and makes the call wait
// until the write is done with. A user's stakes are added up first: 100 and 250 give one refund of
// 350.
std::map<std::int64_t, std::int64_t> Store::refundStakes(const std::string& game, std::int64_t round) {
    std::unique_lock lock(writeMutex_);
    std::map<std::int64_t, std::int64_t> refunds;
    if (!db_) return refunds;
    auto inRound = [&](const Stake& s) { return game.empty() || (s.game == game && s.round == round); };
    for (const auto& stake : stakes_) {
        if (inRound(stake)) refunds[stake.userId] += stake.amount;
    }
    std::erase_if(stakes_, inRound);
    Write write;
    std::vector<Account> changed;
    for (const auto& [userId, coins] : refunds) {
        if (const Account* account = current(userId)) {
            changed.push_back(*account);
            changed.back().score += coins;
            write.users.push_back(userId);
            if (auto it = confirming_.find(userId); it != confirming_.end()) it->second.score += coins;
        }
    }
    if (!game.empty() && refunds.empty()) return refunds;
    write.sql = [game, round](sqlite3* db) {
        Statement remove(db, std::string("DELETE FROM open_stakes") + (game.empty() ? "" : " WHERE game = ?1 AND round = ?2"));
        if (!game.empty()) remove.bind(1, game).bind(2, round);
        remove.step();
        return true;
    };
    writeBehind(lock, std::move(write), changed);
    if (game.empty()) {
        const auto target = lastSeq_;
        committed_.wait(lock, [this, target] { return doneSeq_ >= target || !writer_.joinable(); });
    }
    return refunds;
}

std::vector<Stake> Store::openStakes() const {
    std::lock_guard lock(writeMutex_);
    return stakes_;
}

// Lookups take mutex_ alone, in shared mode, so they do not wait for a commit. The result is a
// snapshot: later changes replace the pointer in the map and leave this account as it is.
AccountPtr Store::find(std::int64_t userId) const {
    std::shared_lock lock(mutex_);
    auto it = accounts_.find(userId);
    return it == accounts_.end() ? nullptr : it->second;
}

AccountPtr Store::findByGuestAccount(const std::string& account) const {
    std::shared_lock lock(mutex_);
    auto it = byGuest_.find(account);
    if (it == byGuest_.end()) return nullptr;
    auto found = accounts_.find(it->second);
    return found == accounts_.end() ? nullptr : found->second;
}

AccountPtr Store::findByPhone(const std::string& phone) const {
    std::shared_lock lock(mutex_);
    auto it = byPhone_.find(phone);
    if (it == byPhone_.end()) return nullptr;
    auto found = accounts_.find(it->second);
    return found == accounts_.end() ? nullptr : found->second;
}

// When several accounts have the same name, this returns one of them.
AccountPtr Store::findByNickName(const std::string& nickName) const {
    std::shared_lock lock(mutex_);
    auto it = byNick_.find(nickName);
    if (it == byNick_.end()) return nullptr;
    auto found = accounts_.find(it->second);
    return found == accounts_.end() ? nullptr : found->second;
}

std::size_t Store::size() const {
    std::shared_lock lock(mutex_);
    return accounts_.size();
}

std::int64_t Store::nextUserId() const {
    std::shared_lock lock(mutex_);
    return nextUserId_;
}

// Copies the pointers, not the accounts, in order of id; the list does not follow later changes.
std::vector<AccountPtr> Store::accounts() const {
    std::shared_lock lock(mutex_);
    std::vector<AccountPtr> out;
    out.reserve(accounts_.size());
    for (const auto& [id, account] : accounts_)
        out.push_back(account);
    return out;
}

}  // namespace servers

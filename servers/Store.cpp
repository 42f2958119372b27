#include "servers/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/base/Log.h"

namespace servers {
namespace {

using nlohmann::json;

json toJson(const Account& a) {
    json tasks = json::object();
    for (const auto& [id, progress] : a.tasks) {
        tasks[std::to_string(id)] = {{"count", progress.count}, {"rewardsTaken", progress.rewardsTaken}};
    }
    return {{"userId", a.userId},
            {"guestAccount", a.guestAccount},
            {"machineId", a.machineId},
            {"phone", a.phone},
            {"passwordSalt", a.password.salt},
            {"passwordHash", a.password.hash},
            {"nickName", a.nickName},
            {"gender", a.gender},
            {"faceId", a.faceId},
            {"score", a.score},
            {"diamond", a.diamond},
            {"level", a.level},
            {"vipLevel", a.vipLevel},
            {"lottery", a.lottery},
            {"experience", a.experience},
            {"serverMask", a.serverMask},
            {"bindBonusTaken", a.bindBonusTaken},
            {"hasRecharged", a.hasRecharged},
            {"signInRun", a.signInRun},
            {"lastSignInDay", a.lastSignInDay},
            {"lastShareDay", a.lastShareDay},
            {"reliefDay", a.reliefDay},
            {"reliefTaken", a.reliefTaken},
            {"tasks", tasks}};
}

Account fromJson(const json& j) {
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
    if (auto tasks = j.find("tasks"); tasks != j.end() && tasks->is_object()) {
        for (const auto& [id, progress] : tasks->items()) {
            a.tasks[std::stoi(id)] = {progress.value("count", std::int64_t{0}),
                                      progress.value("rewardsTaken", 0)};
        }
    }
    return a;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const auto n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
}

// Replaces the file so that a crash leaves either the old or the new content, never a mix.
void writeFileAtomically(const std::filesystem::path& file, const std::string& text) {
    const auto temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temporary + ": " + std::strerror(errno));
    try {
        writeAll(fd, text);
        if (::fsync(fd) != 0) throw std::runtime_error(std::string("fsync failed: ") + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    std::filesystem::rename(temporary, file);
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

Store::Store(std::filesystem::path file) : file_(std::move(file)) {}

void Store::load() {
    accounts_.clear();
    if (file_.empty() || !std::filesystem::exists(file_)) return;
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const auto doc = json::parse(text.str());
        nextUserId_ = doc.value("nextUserId", std::int64_t{100001});
        for (const auto& entry : doc.at("accounts")) {
            auto account = std::make_unique<Account>(fromJson(entry));
            if (account->userId >= nextUserId_) nextUserId_ = account->userId + 1;
            accounts_[account->userId] = std::move(account);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot read the accounts in " + file_.string() + ": " + e.what());
    }
    HC_LOG(Info) << "store: " << accounts_.size() << " accounts loaded";
}

void Store::commit() {
    if (file_.empty()) return;
    json list = json::array();
    for (const auto& [id, account] : accounts_)
        list.push_back(toJson(*account));
    const json doc = {{"nextUserId", nextUserId_}, {"accounts", list}};
    std::filesystem::create_directories(file_.parent_path());
    writeFileAtomically(file_, doc.dump(1));
}

Account* Store::find(std::int64_t userId) {
    auto it = accounts_.find(userId);
    return it == accounts_.end() ? nullptr : it->second.get();
}

Account* Store::findByGuestAccount(const std::string& account) {
    if (account.empty()) return nullptr;
    for (auto& [id, a] : accounts_) {
        if (a->guestAccount == account) return a.get();
    }
    return nullptr;
}

Account* Store::findByPhone(const std::string& phone) {
    if (phone.empty()) return nullptr;
    for (auto& [id, a] : accounts_) {
        if (a->phone == phone) return a.get();
    }
    return nullptr;
}

Account* Store::findByNickName(const std::string& nickName) {
    for (auto& [id, a] : accounts_) {
        if (a->nickName == nickName) return a.get();
    }
    return nullptr;
}

Account& Store::create(const std::string& guestAccount) {
    auto account = std::make_unique<Account>();
    account->userId = nextUserId_++;
    account->guestAccount = guestAccount;
    auto& ref = *account;
    accounts_[ref.userId] = std::move(account);
    return ref;
}

std::vector<const Account*> Store::accounts() const {
    std::vector<const Account*> out;
    for (const auto& [id, account] : accounts_)
        out.push_back(account.get());
    return out;
}

}  // namespace servers

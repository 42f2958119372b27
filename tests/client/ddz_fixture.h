/*
 * Runs a DDZModel without a real view. A test calls the helpers, which wrap small JSON records as
 * decoded messages and pass them straight to the model's handlers, and whatever the model tells
 * its page ends up in plain vectors the test can compare. The model reaches the page through a
 * pointer set in SetUp, so both live in the fixture for the whole test. The helpers build on each
 * other: a check-in with its settings and the arrivals come before a deal, a start and plays.
 */
#pragma once
// The landlord table's model on a started client, telling a page that keeps what it was told instead of
// a table view: the hand rows built, the clocks, how often the seats were drawn, and the calls of the
// buttons and components. Records are handed to the handlers as the server would send them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HCSession.h"
#include "app/games/ddz/DDZModel.h"
#include "app/games/ddz/modules/base/DDZPoker.h"
#include "app/games/ddz/modules/buttons/DDZButtons.h"
#include "app/games/ddz/modules/components/DDZModules.h"
#include "app_fixture.h"
#include "ddz_cards.h"

namespace ddztest {

using Json = nlohmann::ordered_json;

inline constexpr std::int64_t kMe = 100001;
inline constexpr int kTable = 7;

// Server card bytes of card numbers.
inline Json bytes(const std::vector<int>& numbers) {
    Json list = Json::array();
    // Each number must have a server byte, because the optional is dereferenced without a check.
    for (int n : numbers)
        list.push_back(*DDZPoker::getServerPokerNumber(n));
    return list;
}

// The user id is taken as Json, so a test can send it as a number or in another JSON form.
inline Json arrival(Json userid, int chair, const std::string& nickname, int table = kTable, int status = 2) {
    return {{"userid", std::move(userid)}, {"chairid", chair}, {"tableid", table}, {"userstatus", status},
            {"nickname", nickname},        {"gender", 1},      {"score", 12500}};
}

class RecordingPage : public DDZTablePage {
public:
    void loadGameModules() override {}
    void seatsChanged() override { ++seatDraws; }
    // Only the sorted hand is kept, in the same list that updatePokers fills, so rows is one
    // history of the hand in call order.
    void dealPokers(const std::vector<int>&, const std::vector<int>& sorted) override {
        rows.push_back(sorted);
    }
    void updatePokers(const std::vector<int>& cards) override { rows.push_back(cards); }
    void showClock(const std::optional<std::string>& seat, int seconds) override {
        // A clock at a seat is kept as seat and seconds, such as "User 15"; a call without a seat
        // is kept as "none".
        clocks.push_back(seat ? *seat + " " + std::to_string(seconds) : "none");
    }
    DDZButtons& buttons() override { return buttons_; }
    DDZModules& modules() override { return modules_; }

    std::vector<std::vector<int>> rows;
    std::vector<std::string> clocks;
    int seatDraws = 0;

private:
    DDZButtons buttons_;
    DDZModules modules_;
};

class DDZTableTest : public apptest::AppTest {
protected:
    void SetUp() override {
        // The base SetUp runs first because session() belongs to the started client; the user's
        // record is stored before the model exists, so the model can find kMe from the start.
        AppTest::SetUp();
        session().HCUserInfo = {{"UserID", kMe}, {"NickName", "我"}, {"Score", 50000}};
        model = std::make_shared<DDZModel>();
        model->setPage(&page);
    }

    static NetMessage message(int mainCmd, int subCmd, Json body) {
        return NetMessage::decoded(mainCmd, subCmd, std::move(body));
    }
    // The three times differ (15, 20 and 30), so a recorded clock shows which setting it was
    // started from.
    void checkin(bool autoready = false) {
        model->processCheckin(message(304, 201,
                                      {{"timecallscore", 15},
                                       {"timeoutcard", 20},
                                       {"timeheadoutcard", 30},
                                       {"cellscore", 100},
                                       {"ratio", 2},
                                       {"autoready", autoready}}));
    }
    void come(const Json& record) { model->processCome(message(303, 201, record)); }
    // The user at that chair with two players at the other chairs ("左家" before, "右家" after).
    void seatUserAt(int chair) {
        checkin();
        come(arrival(kMe, chair, "我"));
        // Adding 2 modulo 3 steps one chair back without going negative: a user at chair 0 has the
        // left player at 2 and the right one at 1, a user at chair 2 has them at 1 and 0.
        come(arrival(200, (chair + 2) % 3, "左家"));
        come(arrival(300, (chair + 1) % 3, "右家"));
    }
    void deal(const std::vector<int>& cards) {
        model->processDeal(message(304, 202, {{"carddata", bytes(cards)}}));
    }
    void start(int landlordChair, const std::vector<int>& bottom) {
        model->processStart(message(304, 204,
                                    {{"currentuser", landlordChair},
                                     {"carddata", bytes(bottom)},
                                     {"bottomdouble", 2},
                                     {"currentscore", 1}}));
    }
    void play(int chair, int next, const std::vector<int>& cards) {
        model->processPlay(
            message(304, 102, {{"outcarduser", chair}, {"currentuser", next}, {"carddata", bytes(cards)}}));
    }
    void gameOver(Json lists, Json scores) {
        model->processGameover(message(304, 205,
                                       {{"carddata", std::move(lists)},
                                        {"gamescore", std::move(scores)},
                                        {"task", Json::object()},
                                        {"spring", false}}));
    }
    void status(Json userid, int userstatus) {
        model->processStatu(message(303, 202, {{"userid", std::move(userid)}, {"userstatus", userstatus}}));
    }
    // Host ticks of 50 ms with their frames, so the keyed waits move.
    void advance(std::int64_t ms) { host.advance(ms); }

    DDZTableState& state() { return model->state(); }
    // The name must be one the table knows, since the looked-up pointer is dereferenced directly.
    DDZPlayer& seat(const char* name) { return *state().playerBySeat(name); }
    std::size_t countOf(const std::vector<std::string>& calls, const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }

    // Declared before the model, so it is destroyed after the fixture's reference to the model,
    // which holds a pointer to this page.
    RecordingPage page;
    std::shared_ptr<DDZModel> model;
};

}  // namespace ddztest

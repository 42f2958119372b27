/*
 * Turns each request made to a component into one line of text and appends it to a log that the
 * component points to but does not own. Where values come along, they are first written as text:
 * card lists through ddzListed, JSON through dump. The preInit methods that take the table view
 * store it weakly before they note themselves, and each returns its own component so that calls
 * can be chained.
 */
#include "app/games/ddz/modules/components/DDZComponents.h"

#include "packages/mvc/ViewBase.h"

namespace {

constexpr std::size_t kKept = 4000;

}  // namespace

void ddzNote(DDZCallLog& log, std::string line) {
    // Trimming comes before the append, so the log holds at most 4000 lines: at 4000 the oldest
    // 2000 go and the new line makes 2001. An index or iterator into the log does not survive
    // this.
    if (log.size() >= kKept) log.erase(log.begin(), log.begin() + kKept / 2);
    log.push_back(std::move(line));
}

void DDZComponent::note(const std::string& operation, const std::string& values) {
    // With no values the line ends at the operation, without a trailing space: switchRobot(true)
    // on the robot gives "robot.switchRobot true", its init just "robot.init".
    ddzNote(*log_, std::string(field_) + "." + operation + (values.empty() ? "" : " " + values));
}

std::string ddzListed(const std::vector<int>& cards) {
    std::string text = "[";
    // The comma goes in front of each card but the first, so an empty list gives "[]".
    for (std::size_t i = 0; i < cards.size(); ++i)
        text += (i ? "," : "") + std::to_string(cards[i]);
    return text + "]";
}

DDZLuckbox& DDZLuckbox::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    note("preInit");
    return *this;
}

DDZClock& DDZClock::preInit() {
    note("preInit");
    return *this;
}

void DDZClock::showClock(const std::optional<std::string>& seat, int seconds) {
    // Without a seat the seconds are left out of the line too.
    note("showClock", seat ? *seat + " " + std::to_string(seconds) : std::string("none"));
}

DDZUserPanel& DDZUserPanel::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    note("preInit");
    return *this;
}

DDZSettings& DDZSettings::preInit() {
    note("preInit");
    return *this;
}

DDZTalk& DDZTalk::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    note("preInit");
    return *this;
}

void DDZTalk::showTalkBubble(const Json& first, const Json& second, const Json& third) {
    // dump keeps the quotes of a string and writes null as "null", so three values stay visible
    // even when some are null. It throws on a string that is not valid UTF-8.
    note("showTalkBubble", first.dump() + " " + second.dump() + " " + third.dump());
}

DDZCounter& DDZCounter::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    note("preInit");
    return *this;
}

DDZGameResult& DDZGameResult::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    note("preInit");
    return *this;
}

DDZPlayerInfo& DDZPlayerInfo::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    note("preInit");
    return *this;
}

DDZRobot& DDZRobot::preInit(const std::shared_ptr<ViewBase>& view) {
    keepView(view);
    // A repeated preInit also puts the flag back to false.
    isRobot = false;
    note("preInit");
    return *this;
}

DDZAnimator& DDZAnimator::preInit() {
    note("preInit");
    return *this;
}

void DDZAnimator::playPlayerAnimator(const Json& first, const Json& second, const Json& third) {
    note("playPlayerAnimator", first.dump() + " " + second.dump() + " " + third.dump());
}

void DDZAnimator::_playPlayerAvatarAnimator(const Json& first, const Json& second) {
    note("_playPlayerAvatarAnimator", first.dump() + " " + second.dump());
}

DDZSound& DDZSound::init() {
    note("init");
    return *this;
}

void DDZSound::playPokerSound(int type, int mainValue, const std::string& seat) {
    note("playPokerSound", std::to_string(type) + " " + std::to_string(mainValue) + " " + seat);
}

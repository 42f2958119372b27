// Texts that come from the server are bounded on screen: a nickname of any length shows cut in the hall,
// at once.
#include "app/utils/HCUtilsView.h"
#include "app/HCSession.h"
#include "recovery_fixture.h"

namespace {

using smstest::SmsPopupTest;

TEST_F(SmsPopupTest, AOneMegabyteNicknameShowsCutInTheHallWithinOneFrame) {
    std::string nick;
    while (nick.size() < (1 << 20))
        nick += "玩";
    session().HCUserInfo = {{"ErrorCode", 0}, {"UserID", 1001}, {"NickName", nick}, {"FaceID", 1}, {"Score", 100}};
    auto hall = enter("hall.HCHallView");  // one frame
    ASSERT_TRUE(hall);
    auto name = std::dynamic_pointer_cast<engine::ui::Text>(hall->field("Hall_UserName_Text"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->string(), "玩玩玩玩玩…");
    EXPECT_EQ(session().HCUserInfo.value("NickName", ""), nick) << "the record keeps what the server sent";
}

}  // namespace

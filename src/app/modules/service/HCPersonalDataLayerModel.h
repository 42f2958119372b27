#pragma once
// The personal data popup's model: sends a new nickname (1, 1) or a new gender with an avatar drawn for
// it (1, 3) on the hall's logon connection, behind the wait spinner, and on each reply writes what the
// server accepted into the player record, shows the reply's alert and tells the popup
// (HCPersonalDataPage). It listens from the popup's creation until its close.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packages/mvc/ModelBase.h"

// What the model tells the popup once a reply has changed the record or not: the popup shows the record
// again.
class HCPersonalDataPage {
public:
    virtual ~HCPersonalDataPage() = default;
    virtual void nickNameAnswered() = 0;
    virtual void genderAnswered() = 0;
};

class HCPersonalDataLayerModel : public ModelBase {
public:
    static const ModelClass& modelClass();
    std::vector<NetCallbackEntry> NET_CALLBACK();

    // Kind 0: the nickname `value` (text). Kind 1: the gender `value` (1 or 2) with an avatar number
    // drawn for it; both wait in the model until the server accepts them.
    void sendMessageMyGame(int kind, const nlohmann::ordered_json& value);
    void modifyNickName(const NetMessage& message);
    void modifyInfo(const NetMessage& message);

    // The gender of the request in flight.
    int Gender = 0;
    // What the requests in flight would write into the record.
    std::string sentNickName;
    int sentFaceID = 0;

private:
    HCPersonalDataPage* page() const;
};

#pragma once
// The player services' text table: the three free-gold rows, relief money, task buttons, nicknames,
// awards and the slot game's Mary prompt. One table for all holders; the free-gold rows' "text" and
// "textString" are filled in place by the service constants and the free-gold list.
#include <string>

#include "app/conf/HCTextTable.h"

class LocalLanguage : public HCTextTable {
public:
    LocalLanguage();

    // A free-gold row record ("signIn", "freeGold", "share") to change in place; nullptr when missing.
    nlohmann::ordered_json* record(const std::string& key);
};

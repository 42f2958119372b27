#pragma once
// The shared text table: game and room names, hold'em words, amount units, errors, tips, the hall
// guide's lines and the bull game's texts. Built once; its texts never change.
#include "app/conf/HCTextTable.h"

class Language : public HCTextTable {
public:
    Language();
};

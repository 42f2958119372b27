#pragma once
// One card of the bull table: the grey base picture, and on it either the back or the face (the number,
// the small suit mark, and the big suit mark for A to 10 or the court picture for J, Q and K). Its size
// is the base picture's; everything else is placed in the card's own space.
#include <memory>
#include <string>

#include "app/HCGlobals.h"
#include "engine/nodes/Sprite.h"

class BRNNCardSprite;
using BRNNCardSpritePtr = std::shared_ptr<BRNNCardSprite>;

class BRNNCardSprite : public engine::Sprite {
public:
    static constexpr const char* kBase = "Games/BRNN/cardRes/brnn_card_card_gray.png";

    // suit 1-4 and number 1-13 draw a face; suit 5 the back; anything else the face background alone.
    static BRNNCardSpritePtr create(int suit, int number);
    void initData(int suit, int number);
    void setArgments(HCPoint flipPosition, int index, int cardNum);

    static std::string getXiaoHuaXing(int suit);
    static std::string getDaHuaXing(int suit);
    static std::string getPic(int number, int suit);
    static std::string getPic2(const std::string& colourWord, int number);
    // The number picture of a card: black for spades and clubs, red otherwise.
    static std::string getNumberPic(int number, int suit);

    engine::SpritePtr num, pic, small, big, cardBg;
    HCPoint flipPosition;
    int index = 0;
    int cardNum = 0;
    int huaxing = 0;
    int number = 0;
};

#include "app/games/brnn/custom/BRNNCardSprite.h"

#include "app/games/brnn/BRNNCards.h"

namespace {

const char* const kDir = "Games/BRNN/cardRes/";

const char* suitWord(int suit) {
    switch (suit) {
        case 1:
            return "heitao";
        case 2:
            return "hongtao";
        case 3:
            return "meihua";
        case 4:
            return "fangjiao";
        default:
            return nullptr;
    }
}

engine::SpritePtr place(BRNNCardSprite& card, const std::string& file, float x, float y, int z) {
    auto sprite = engine::Sprite::create(file);
    sprite->setPosition(x, y);
    card.addChild(sprite, z);
    return sprite;
}

}  // namespace

BRNNCardSpritePtr BRNNCardSprite::create(int suit, int number) {
    auto card = std::make_shared<BRNNCardSprite>();
    card->setTexture(kBase);
    card->initData(suit, number);
    card->huaxing = suit;
    card->number = number;
    return card;
}

std::string BRNNCardSprite::getXiaoHuaXing(int suit) {
    const char* word = suitWord(suit);
    return word ? std::string(kDir) + "brnn_card_xiao" + word + ".png" : std::string();
}

std::string BRNNCardSprite::getDaHuaXing(int suit) {
    const char* word = suitWord(suit);
    return word ? std::string(kDir) + "brnn_card_da" + word + ".png" : std::string();
}

std::string BRNNCardSprite::getPic(int number, int suit) {
    return getPic2(BRNNCards::isBlack(suit) ? "heise" : "red", number);
}

std::string BRNNCardSprite::getPic2(const std::string& colourWord, int number) {
    const char* letter = number == 11 ? "J" : number == 12 ? "Q" : number == 13 ? "K" : nullptr;
    return letter ? std::string(kDir) + "brnn_card_" + colourWord + letter + ".png" : std::string();
}

std::string BRNNCardSprite::getNumberPic(int number, int suit) {
    return std::string(kDir) + (BRNNCards::isBlack(suit) ? "brnn_card_heise" : "brnn_card_") +
           std::to_string(number) + ".png";
}

void BRNNCardSprite::initData(int suit, int cardNumber) {
    removeAllChildren();
    num = pic = small = big = nullptr;
    const engine::Size size = contentSize();
    const float w = size.width, h = size.height;
    if (suit == BRNNCards::kBack) {
        cardBg = place(*this, std::string(kDir) + "brnn_card_beimian.png", w / 2, h / 2, 1);
        return;
    }
    cardBg = place(*this, std::string(kDir) + "brnn_card_paidi.png", w / 2, h / 2, 1);
    if (suit < 1 || suit > 4 || cardNumber < 1 || cardNumber > 13) return;
    num = place(*this, getNumberPic(cardNumber, suit), w / 5, h - 30, 2);
    if (cardNumber <= 10) {
        big = place(*this, getDaHuaXing(suit), w / 2 + 10, h / 3, 2);
    } else {
        pic = place(*this, getPic(cardNumber, suit), w / 2 + 10, h / 2, 2);
    }
    small = place(*this, getXiaoHuaXing(suit), w / 5, h - 70, 2);
}

void BRNNCardSprite::setArgments(HCPoint position, int cardIndex, int byte) {
    flipPosition = position;
    index = cardIndex;
    cardNum = byte;
}

/*
 * Translates between card numbers and server bytes and builds card sprites. One table, filled at
 * compile time, serves both directions: it is indexed to get a byte and searched to get a number.
 * Sprites are put together from a blank card and small images chosen by suit, colour and value,
 * and the list functions add one sprite per entry to a grid.
 */
#include "app/games/ddz/modules/base/DDZPoker.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/utils/HCUtilsView.h"
#include "engine/nodes/Sprite.h"

namespace {

// The server card byte of every card number, in card-number order.
constexpr std::array<int, 54> kServerBytes = [] {
    // Example: n = 25 has value 12 and suit 1, so rank 2 and byte 0x12; n = 11 has rank 1 and byte
    // 0x01.
    std::array<int, 54> bytes{};
    for (int n = 0; n < 52; ++n) {
        const int value = n % 13;
        const int rank = value <= 10 ? value + 3 : value - 10;  // the A is rank 1, the "2" rank 2
        bytes[static_cast<std::size_t>(n)] = (n / 13) * 16 + rank;
    }
    bytes[52] = 0x4E;
    bytes[53] = 0x4F;
    return bytes;
}();

// An image of the card's face at its centre point inside the card.
void place(engine::Sprite& card, const std::string& image, engine::Vec2 centre, float scale = 1,
           float rotation = 0) {
    auto part = engine::Sprite::create();
    HCUtilsView::setHCTexture(*part, image);
    part->setPosition(centre);
    part->setScale(scale);
    part->setRotation(rotation);
    card.addChild(part);
}

// Suits 0 and 2 are red, 1 and 3 black.
std::string colourOf(int n) {
    return (n / 13) % 2 == 0 ? "red" : "black";
}

}  // namespace

int DDZPoker::getPokerValue(int n) {
    return n >= 0 && n <= 51 ? n % 13 : n;
}

int DDZPoker::getPokerNumber(int byte) {
    const auto found = std::find(kServerBytes.begin(), kServerBytes.end(), byte);
    // The index in the table is the card number. Passed on to createPokerClone, the -1 of an
    // unknown byte draws a face-down card.
    return found == kServerBytes.end() ? -1 : static_cast<int>(found - kServerBytes.begin());
}

std::optional<int> DDZPoker::getServerPokerNumber(int n) {
    // Checked before the cast, which would turn a negative number into a huge index.
    if (n < 0 || n >= static_cast<int>(kServerBytes.size())) return std::nullopt;
    return kServerBytes[static_cast<std::size_t>(n)];
}

std::shared_ptr<engine::Sprite> DDZPoker::createPokerClone(int n, float scale) {
    auto card = engine::Sprite::create();
    // Mind the image names: "poker_fg" is the face-down card, "poker_bg" the blank face that takes
    // the rank and suit images.
    HCUtilsView::setHCTexture(*card, n < 0 ? "poker_fg" : "poker_bg");
    if (n >= 52) {
        place(*card, n == 53 ? "poker_red_joker" : "poker_black_joker", {58, 79});
    } else if (n >= 0) {
        const int value = getPokerValue(n);
        const std::string colour = colourOf(n);
        const std::string rank = "poker_" + colour + "_" + std::to_string(value);
        const std::string suit = "poker_type_" + std::to_string(n / 13);
        place(*card, rank, {24, 129});
        place(*card, suit, {22, 95});
        if (value >= 8 && value <= 10) {  // J, Q, K
            place(*card, "poker_" + colour + "_face_" + std::to_string(value), {64, 73});
        } else {
            // Number cards, the A and the "2" repeat rank and suit upside down near the opposite
            // corner; J, Q and K carry one picture instead.
            place(*card, rank, {90, 30}, 1, 180);
            place(*card, suit, {92, 64}, 1, 180);
        }
    }
    card->setScale(scale);
    card->setName(std::to_string(n));
    return card;
}

std::shared_ptr<engine::Sprite> DDZPoker::createSmallPokerClone(int n, float scale) {
    // With scale 1 the 116 x 158 card comes out at about 42 x 57.
    if (n < 0 || n >= 52) return createPokerClone(n, 0.36f * scale);
    auto card = engine::Sprite::create();
    HCUtilsView::setHCTexture(*card, "poker_bg_small");
    place(*card, "poker_" + colourOf(n) + "_" + std::to_string(getPokerValue(n)), {14, 39}, 0.76f);
    place(*card, "poker_type_" + std::to_string(n / 13), {27, 14}, 0.76f);
    card->setScale(scale);
    card->setName(std::to_string(n));
    return card;
}

void DDZPoker::createPokers(const std::vector<int>& list, engine::Node& grid, float scale) {
    for (int n : list)
        HCUtilsView::addHCGridChild(grid, createPokerClone(n, scale));
}

void DDZPoker::createSmallPokers(const std::vector<int>& list, engine::Node& grid, float scale) {
    for (int n : list)
        HCUtilsView::addHCGridChild(grid, createSmallPokerClone(n, scale));
}

/*
 * Holds the one shared table object and empties it to three depths. clearTable drops the bets,
 * history and card lists but keeps the seat and banker flags, closeView resets those and every
 * node too, and resetForTests alone also drops the caches and the published mark that published()
 * checks.
 */
#include "app/games/brnn/BRNNConfig.h"

#include "app/games/brnn/custom/BRNNCardSprite.h"

BRNNConfig& BRNNConfig::instance() {
    static BRNNConfig config;
    return config;
}

BRNNConfig* BRNNConfig::published() {
    BRNNConfig& config = instance();
    return config.published_ ? &config : nullptr;
}

void BRNNConfig::clearTable() {
    state.scoreArray = {};
    state.otherScoreArray = {};
    state.historyNumberArray = {};
    nodes.areaArrayArray = {};
    nodes.card_bm_all = {};
    nodes.card_zm_all.clear();
    nodes.cow_word_all.clear();
}

void BRNNConfig::closeView() {
    state.scoreArray = {};
    state.otherScoreArray = {};
    state.historyNumberArray = {};
    state.mySeatId = -1;
    state.isMyBanker = false;
    state.applyBankerSuccess = false;
    // Nothing of the closing scene is reachable from the next visit.
    nodes = {};
}

void BRNNConfig::resetForTests() {
    BRNNConfig& config = instance();
    config.state = {};
    config.nodes = {};
    config.caches = {};
    config.published_ = false;
}

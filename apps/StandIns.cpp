/*
 * Owns the life of one server suite: start() builds and runs it, stop() destroys it, and the other
 * calls do nothing unless suite_ is set.
 */
#include "StandIns.h"

#include "engine/base/Log.h"

bool StandIns::start() {
    if (suite_) return true;
    // A copy is handed to the suite, so config_ stays whole for the next start.
    auto config = config_;
    // A restart takes the ports of the first start: the client reconnects where it connected before.
    if (ports_.logon) {
        config.logonPort = ports_.logon;
        config.gamePort = ports_.game;
        config.httpPort = ports_.http;
    }
    auto suite = std::make_unique<servers::ServerSuite>(std::move(config));
    try {
        ports_ = suite->start();
    } catch (const std::exception& e) {
        HC_LOG(Error) << "the stand-in servers did not start: " << e.what();
        return false;
    }
    // Kept only once it runs: after a failed start suite_ is still null, running() stays false and
    // start() can be tried again.
    suite_ = std::move(suite);
    HC_LOG(Info) << "stand-in servers on 127.0.0.1: logon " << ports_.logon << ", game " << ports_.game
                 << ", http " << ports_.http;
    return true;
}

void StandIns::stop() {
    if (!suite_) return;
    suite_->stop();
    suite_.reset();
    HC_LOG(Info) << "stand-in servers stopped";
}

void StandIns::dropConnections() {
    if (suite_) suite_->dropConnections();
}

void StandIns::broadcast(int msgType, const std::string& text) {
    if (suite_) suite_->broadcast(msgType, text);
}

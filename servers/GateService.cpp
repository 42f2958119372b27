/*
 * Answers a client's request for the room list: the registered handler builds one reply from the
 * shared room table and sends it on the connection that asked. Nothing is kept between requests.
 */
#include "servers/GateService.h"

#include "gate_server_message.pb.h"
#include "shared_message_pairs.h"

namespace servers {

using namespace msgpairs;

void GateService::registerWith(Router& router) {
    // The handler captures this service, so the service has to outlive the router's use of it. An
    // empty room table still gets a reply, one without options.
    router.on(GateMsgDefine::CallReplyGameServerInfo_100_0,
              [this](const ConnectionPtr& connection, const std::string&) {
                  gate::message::ReplyGameServerInfo reply;
                  for (const auto& room : context_.rooms.rooms()) {
                      auto* option = reply.add_options();
                      option->set_gamename(room.gameName);
                      option->set_level(room.level);
                      option->set_gametypeid(room.gameTypeId);
                      option->set_serverid(room.serverId);
                      option->set_basebet(room.baseBet);
                      option->set_minenterscorelimit(room.minEnterScore);
                      option->set_maxenterscorelimit(room.maxEnterScore);
                  }
                  connection->send(GateMsgDefine::ReplyGameServerInfo_100_0, reply);
              });
}

}  // namespace servers

#pragma once
// Gate: the list of game servers (rooms).
#include "servers/Router.h"
#include "servers/ServerContext.h"

namespace servers {

class GateService {
public:
    explicit GateService(ServerContext& context) : context_(context) {}
    void registerWith(Router& router);

private:
    ServerContext& context_;
};

}  // namespace servers

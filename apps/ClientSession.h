#pragma once
// The client inside the executable: starts it against a host and hands the host its entry points.
#include <memory>
#include <string>

#include "host/Codec.h"
#include "host/HostServices.h"

class ClientSession {
public:
    ClientSession(host::HostServices& host, host::Codec& codec);
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    host::ClientEntryPoints& entryPoints();
    // The view name of the current scene ("" before the first).
    std::string sceneName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

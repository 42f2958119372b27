/*
 * Holds one non-owning pointer to the application's host in a function-local static; get() throws
 * while it is null.
 */
#include "packages/mvc/MvcHost.h"

#include <stdexcept>

namespace {
MvcHost*& installed() {
    static MvcHost* host = nullptr;
    return host;
}
}  // namespace

MvcHost& MvcHost::get() {
    if (!installed()) throw std::logic_error("MvcHost: the application has installed no host for its views");
    return *installed();
}

void MvcHost::install(MvcHost* host) {
    installed() = host;
}

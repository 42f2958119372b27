/*
 * Reads a server address from text and writes it back. parse first splits host from port, by
 * brackets or by a single colon, then checks both parts. text adds the brackets that parse needs
 * to tell an IPv6 host from its port.
 */
#include "host/HostConfig.h"

#include <charconv>

namespace host {

std::optional<ServerAddress> ServerAddress::parse(std::string_view text, std::uint16_t defaultPort) {
    if (text.empty() || text.find("://") != std::string_view::npos) return std::nullopt;
    ServerAddress address;
    address.port = defaultPort;
    std::string_view portText;
    if (text.front() == '[') {
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        address.host = std::string(text.substr(1, close - 1));
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') return std::nullopt;
            portText = rest.substr(1);
        }
    } else {
        std::size_t colon = text.rfind(':');
        // First and last colon differ in "fe80::1", so where the host ends would be unclear; such
        // hosts need brackets.
        if (colon != std::string_view::npos && text.find(':') != colon) return std::nullopt;  // bare IPv6
        // With no colon, npos as the length takes the whole text.
        address.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) portText = text.substr(colon + 1);
    }
    if (address.host.empty() || address.host.find_first_of(" /?#@") != std::string::npos) return std::nullopt;
    // "host:" enters here with an empty portText and is refused by from_chars, while "host" and
    // "[::1]" skip this and keep defaultPort.
    if (!portText.empty() || (text.back() == ':')) {
        unsigned port = 0;
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || end != portText.data() + portText.size() || port == 0 || port > 65535)
            return std::nullopt;
        address.port = static_cast<std::uint16_t>(port);
    }
    return address;
}

std::string ServerAddress::text() const {
    bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace host

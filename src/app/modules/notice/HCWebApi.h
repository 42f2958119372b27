#pragma once
// The product web API's base address (scheme and host, no trailing "/"): a configuration setting shared
// by the client's web pages, https by default. The program hosting the client may point it elsewhere
// (hall-client points it at the stand-in web server); only http and https addresses are taken.
#include <string>
#include <string_view>

class HCWebApi {
public:
    static constexpr const char* kDefaultBase = "https://api.hall.example";

    static const std::string& baseAddress();
    // False (and the address kept) for anything but an http or https address with a host.
    static bool setBaseAddress(std::string_view address);
    // The base address followed by path ("/index.php/Api/Notice/").
    static std::string url(std::string_view path);
};

#pragma once
// A payment order's signature: hex HMAC-SHA256 under the payment secret over the order id, the player, the
// item and the amount, each as sent ("\n" between them). The host's payment stand-in signs each order; the
// web server credits only an order signed so.
#include <string>
#include <string_view>

namespace payment {

std::string orderSignature(std::string_view secret, std::string_view orderId, std::string_view userId,
                           std::string_view item, std::string_view amount);

// Whether `given` is `expected`, compared in constant time (an empty expected signature matches nothing).
bool signatureMatches(std::string_view expected, std::string_view given);

}  // namespace payment

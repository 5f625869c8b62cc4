#pragma once
// The help server probe: one request for a help server's version on a thread of its own,
// waited for at most 3000 ms. The request goes to the address's own scheme, host and port,
// with no credentials and no redirects followed.
#include <string>
#include <string_view>

namespace qmhelp {

// The version request for the address: its scheme and host (port included), then
// "/robo/bin/robo.dll?mgr=sys&cmd=ver", user and password left out; empty when the address has no "//" or no "/"
// after its host.
std::string ProbeRequestUrl(std::string_view address);

// 1 when a help server answered "200 OK" within 3000 ms, else 0. An https address counts
// as served without a request; without a connection no thread is started.
int ProbeHelpServer(std::string_view address);

}  // namespace qmhelp

#pragma once

#include <string>

namespace lapline::services {

// Where the "local" maker's server is, no trailing "/". On the desktop the game serves
// promo/ of the application data folder itself (MakerServer, started on first use, for the
// rest of the process; empty when it cannot start). A web page's own server serves it
// beside the page (lapline serve): the page's origin, then /promo.
std::string localMakerServerBaseUrl();

}  // namespace lapline::services

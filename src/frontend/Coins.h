#pragma once

#include <cstdint>

namespace lapline::coins {

// The stored coin balance, "scores".
std::int32_t balance();

// Every change the front end makes to the balance goes through here: the stored balance
// plus `delta`, written back (not saved). Returns the new balance.
std::int32_t add(std::int32_t delta);

}  // namespace lapline::coins

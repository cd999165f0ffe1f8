#include "app/PageProbe.h"

namespace lapline::app::page_probe {

void frameRan(World&) {}
void ended() {}

}  // namespace lapline::app::page_probe

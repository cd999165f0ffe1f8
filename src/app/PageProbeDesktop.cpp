#include "app/PageProbe.h"

namespace lapline::app::page_probe {

void frameRan(World&) {}
void ended() {}
void scriptEnded(int) {}

}  // namespace lapline::app::page_probe

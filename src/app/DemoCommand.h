#pragma once

namespace lapline::app {

int runDemo();

}  // namespace lapline::app

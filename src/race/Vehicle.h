#pragma once

// The vehicle package the race drives: the car controller and the look-at pivot.

#include "engine/vehicle/CarController.h"
#include "engine/vehicle/SmoothLookAt.h"
#include "engine/vehicle/StuckWatch.h"

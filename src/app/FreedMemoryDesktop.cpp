#include <malloc.h>

#include "app/FreedMemory.h"

namespace lapline::app {

void returnFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 0);
}

}  // namespace lapline::app

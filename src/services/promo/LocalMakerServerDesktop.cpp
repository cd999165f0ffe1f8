/*
 * Starts one MakerServer for the process on the first call and returns its address, with a mutex
 * letting simultaneous first callers share it.
 */
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "services/promo/LocalMakerServer.h"
#include "services/promo/MakerServer.h"

namespace lapline::services {

std::string localMakerServerBaseUrl() {
    static std::mutex mutex;
    static std::unique_ptr<MakerServer> local;
    std::lock_guard lock(mutex);
    if (!local) {
        try {
            local = std::make_unique<MakerServer>(folders::appData() / "promo");
        } catch (const std::exception& e) {
            // local stays null after a failure, so the next call tries again.
            log::error(std::string("Cross-promotion: ") + e.what());
            return {};
        }
    }
    return local->baseUrl();
}

}  // namespace lapline::services

#include "engine/core/ObjectCopy.h"

#include "engine/core/Ref.h"

namespace lapline::detail {

namespace {
thread_local const CopyScope* t_scope = nullptr;
}

CopyScope::CopyScope(std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> map)
    : map_(std::move(map)), outer_(t_scope) {
    t_scope = this;
}

CopyScope::~CopyScope() {
    t_scope = outer_;
}

std::shared_ptr<LifeToken> remapForCopy(const std::shared_ptr<LifeToken>& token) {
    if (t_scope && token) {
        if (auto it = t_scope->map_.find(token.get()); it != t_scope->map_.end())
            return it->second;
    }
    return token;
}

std::shared_ptr<LifeToken> tokenForCopyOf(const Object& source) {
    if (t_scope) {
        if (auto it = t_scope->map_.find(source.lifeToken().get()); it != t_scope->map_.end()) {
            return it->second;
        }
    }
    return std::make_shared<LifeToken>();
}

}  // namespace lapline::detail

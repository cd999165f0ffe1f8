#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"

namespace lapline::detail {

// While alive, copies of objects take the tokens prepared for them, and references to
// objects of the source tree are re-pointed to their copies.
class CopyScope {
public:
    explicit CopyScope(std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> map);
    ~CopyScope();
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;

private:
    std::unordered_map<const LifeToken*, std::shared_ptr<LifeToken>> map_;
    const CopyScope* outer_;
    friend std::shared_ptr<LifeToken> remapForCopy(const std::shared_ptr<LifeToken>&);
    friend std::shared_ptr<LifeToken> tokenForCopyOf(const Object&);
};

std::shared_ptr<LifeToken> tokenForCopyOf(const Object& source);

}  // namespace lapline::detail

#pragma once

#include <functional>
#include <map>
#include <string>

namespace lapline {

class World;

// Scene builders by build index: 0 start, 1 main menu, n + 1 level n.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;

    void add(int buildIndex, std::string name, Builder builder);
    bool contains(int buildIndex) const { return scenes_.contains(buildIndex); }
    const Builder* builder(int buildIndex) const;
    std::string name(int buildIndex) const;
    int count() const { return static_cast<int>(scenes_.size()); }

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    std::map<int, Entry> scenes_;
};

}  // namespace lapline

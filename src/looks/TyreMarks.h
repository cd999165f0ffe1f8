#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/render/BeforeDraw.h"
#include "engine/render/Mesh.h"
#include "race/Vehicle.h"

namespace lapline {

// Black marks on the road behind the rear wheels of every car whose tyres skid (skidLevel),
// darker the harder; once there are many the newest take the oldest's place. One mesh for all
// of them, laid every frame and handed to the renderer before each frame drawn. Only a world
// that draws gets one.
class TyreMarks : public BeforeDraw {
public:
    static constexpr size_t kMostMarks = 1600;
    static constexpr float kFromSkid = 0.2f;  // lighter skids leave nothing
    static constexpr float kStep = 0.35f;     // metres of road a mark covers

    // The cars to watch, set in the scene (inactive ones are passed over).
    std::vector<Ref<CarController>> cars;
    size_t marks() const { return marks_.size(); }

    void beforeDraw() override;

protected:
    void onFrame() override;

private:
    struct Mark {
        Vec3 from, to;  // on the road, along the wheel's way
        float width, darkness;
    };
    struct Trail {
        Vec3 last[2];  // the rear wheels' last marks
        bool laying[2] = {false, false};
    };

    std::vector<Trail> trails_;
    std::vector<Mark> marks_;  // a ring once full
    size_t next_ = 0;
    bool changed_ = false;
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace lapline

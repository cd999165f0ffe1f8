#pragma once

#include <cstdint>

namespace lapline {

class MeshRenderer;
struct Mat4;

// A 64-bit fingerprint (FNV-1a over words) of what is drawn, to tell a frame or a set of
// renderers that has not changed from one that has.
class Fingerprint {
public:
    void add(std::uint64_t word) {
        hash_ ^= word;
        hash_ *= 0x100000001b3ull;
    }
    void add(float value);
    void add(const void* pointer);
    // Everything of a renderer that shows: its mesh and that mesh's revision, its material
    // and where it is placed.
    void addLook(const MeshRenderer& renderer, const Mat4& model);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace lapline

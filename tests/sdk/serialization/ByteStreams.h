/*
 * Converts between string streams and byte vectors, so that tests can compare written output with
 * literals and feed literals to a reader.
 */
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace serialization_test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const std::ostringstream& out) {
    const std::string s = out.str();
    return Bytes(s.begin(), s.end());
}

inline std::istringstream streamOf(const Bytes& bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

}  // namespace serialization_test

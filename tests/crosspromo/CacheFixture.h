#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crosspromo/QuillData.h"
#include "engine/json/JsonRecord.h"

namespace crosspromo_test {

inline std::string readTestFile(const std::string& name) {
    std::ifstream in(std::string(LAPLINE_CROSSPROMO_TEST_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the runtime's formatter wrote for fixtureGraph().
inline std::vector<std::uint8_t> fixtureBytes() {
    const std::string bytes = readTestFile("graph.quill");
    return {bytes.begin(), bytes.end()};
}

// Lapline, Harbour Drift and Café Kart Ü; the creative group promotes the two others on
// Android and Harbour Drift on iOS.
inline QuillPromo::Quill_Data fixtureGraph() {
    return *lapline::json_record::parse<QuillPromo::Quill_Data>(readTestFile("graph.json"));
}

}  // namespace crosspromo_test

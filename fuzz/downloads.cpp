// The three downloads of the cross-promotion start-up, each read from the same bytes: a record
// or nothing, never a crash or an error escaping.
#include "FuzzSupport.h"
#include "crosspromo/QuillData.h"
#include "engine/json/JsonRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    namespace json_record = lapline::json_record;
    lapline::fuzz::quietLog();
    const auto text = lapline::fuzz::text(data, size);
    std::string error;
    json_record::parse<QuillPromo::RemoteSettings_Quill>(text, &error);
    json_record::parse<QuillPromo::CreativeGroup>(text, &error);
    json_record::parse<QuillPromo::AppsList>(text, &error);
    return 0;
}

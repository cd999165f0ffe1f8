// The Android manifest reader and the edits made on what it read: parse, query with a name
// taken from the input, change a value, take out the last entry, append one (and take it out
// again for odd sizes), write the document out by splicing the edits into its text and read
// that back. Only AndroidManifestError may leave, and never the one that says an edit could
// not be written as made: that is the writer's fault.
#include "FuzzSupport.h"
#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/manifest/ManifestDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using TovarnSDKSlim::ManifestDocument;
    lapline::fuzz::quietLog();
    const std::string_view input = lapline::fuzz::text(data, size);
    // The last line, if any, is the name the queries look for.
    const size_t newline = input.rfind('\n');
    const std::string name(newline == std::string_view::npos ? "" : input.substr(newline + 1));
    try {
        ManifestDocument document = ManifestDocument::parse(input, "input");
        const ManifestDocument::Variables variables{{"name", name}};
        for (auto* entry : document.query("descendant::meta-data[@android:name=$name]", variables))
            (void)ManifestDocument::attribute(entry, "value", ManifestDocument::kAndroidNamespace);
        if (auto* first = document.first("descendant::meta-data"))
            document.setAndroidAttribute(first, "value", name);
        if (auto* last = document.first("descendant::meta-data[last()]"))
            ManifestDocument::removeElement(last);
        if (auto* application = document.first("descendant::application")) {
            auto* entry = document.appendElement(application, "meta-data");
            document.setAndroidAttribute(entry, "name", name);
            if (size % 2)
                ManifestDocument::removeElement(entry);
        }
        if (auto* activity = document.first("descendant::activity[@android:name=$name]", variables))
            ManifestDocument::removeElement(activity);
        (void)ManifestDocument::parse(document.toXml(), "output");
    } catch (const TovarnSDKSlim::AndroidManifestError& e) {
        if (std::string_view(e.what()) ==
            "input: the edit could not be written as made; the file is left as it was")
            __builtin_trap();
    }
    return 0;
}

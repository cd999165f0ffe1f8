// links: lapline_sdk_serialization lapline_sdk_manifest lapline_engine_files
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/files/BoundedJson.h"
#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/manifest/ManifestDocument.h"
#include "sdk/serialization/Bzip2.h"
#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/XmlTree.h"

// What hostile input costs the readers: time to refuse it, and the peak memory of a process
// that reads it (each measured in a child of its own, the input it builds included).
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

void parseXml(const Bytes& bytes) {
    try {
        Serialization::XmlTree::parse(bytes);
    } catch (const Serialization::FormatError&) {
    }
}

// Peak resident memory, in MB, of a child process that runs work, beyond what a child that
// does nothing starts with (the pages it shares with this process).
double childPeakMb(const std::function<void()>& work) {
    auto peak = [](const std::function<void()>& body) {
        const pid_t pid = fork();
        if (pid == 0) {
            body();
            _exit(0);
        }
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    };
    return peak(work) - peak([] {});
}

void XmlCommentFullOfDashes(benchmark::State& state) {
    std::string xml = "<Note><!--";
    while (xml.size() < static_cast<size_t>(state.range(0)) * 1024)
        xml += "--";
    xml += "--></Note>";
    const Bytes bytes = bytesOf(xml);
    for (auto _ : state)
        parseXml(bytes);
}
BENCHMARK(XmlCommentFullOfDashes)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void XmlFortyThousandAttributes(benchmark::State& state) {
    std::string xml = "<Note";
    for (int k = 0; k < 40000; ++k)
        xml += " a" + std::to_string(k) + "='1'";
    xml += "/>";
    const Bytes bytes = bytesOf(xml);
    for (auto _ : state)
        parseXml(bytes);
}
BENCHMARK(XmlFortyThousandAttributes)->Unit(benchmark::kMillisecond);

void ManifestTwoHundredThousandAttributes(benchmark::State& state) {
    std::string xml = "<manifest package='com.x'><application";
    for (int k = 0; k < 200000; ++k)
        xml += " a" + std::to_string(k) + "='1'";
    xml += "/></manifest>";
    for (auto _ : state) {
        try {
            TovarnSDKSlim::ManifestDocument::parse(xml, "AndroidManifest.xml");
        } catch (const TovarnSDKSlim::AndroidManifestError&) {
        }
    }
}
BENCHMARK(ManifestTwoHundredThousandAttributes)->Unit(benchmark::kMillisecond);

void XmlSixMillionEmptyElements(benchmark::State& state) {
    for (auto _ : state) {
        state.counters["peak_MB"] = childPeakMb([] {
            std::string xml = "<Note>";
            for (int k = 0; k < 6'000'000; ++k)
                xml += "<a></a>";
            xml += "</Note>";
            parseXml(bytesOf(xml));
        });
    }
}
BENCHMARK(XmlSixMillionEmptyElements)->Iterations(1)->Unit(benchmark::kMillisecond);

void Bzip2RecordOf256MiB(benchmark::State& state) {
    const auto block = Serialization::Bzip2::compress(Bytes(256u << 20, 0));
    state.counters["record_bytes"] = static_cast<double>(block->size());
    for (auto _ : state) {
        state.counters["peak_MB"] = childPeakMb(
            [&] { benchmark::DoNotOptimize(Serialization::Bzip2::decompress(*block)); });
    }
}
BENCHMARK(Bzip2RecordOf256MiB)->Iterations(1)->Unit(benchmark::kMillisecond);

void Bzip2RecordThatLiesAboutItsLength(benchmark::State& state) {
    auto block = *Serialization::Bzip2::compress(Bytes(1000, 0));
    const std::uint32_t claimed = 256u << 20;
    for (int i = 0; i < 4; ++i)
        block[static_cast<size_t>(i)] = static_cast<std::uint8_t>(claimed >> (8 * i));
    for (auto _ : state) {
        state.counters["peak_MB"] = childPeakMb([&] {
            try {
                Serialization::Bzip2::decompress(block);
            } catch (const Serialization::FormatError&) {
            }
        });
    }
}
BENCHMARK(Bzip2RecordThatLiesAboutItsLength)->Iterations(1)->Unit(benchmark::kMillisecond);

// 16 MB level files (the size limit) of nested or empty arrays.
void JsonSixteenMegabytes(benchmark::State& state) {
    const bool nested = state.range(0) == 1;
    for (auto _ : state) {
        state.counters["peak_MB"] = childPeakMb([&] {
            const size_t size = 16u << 20;
            std::string text;
            if (nested) {
                text = std::string(size / 2, '[') + std::string(size / 2, ']');
            } else {
                text = "[";
                while (text.size() < size - 4)
                    text += "[],";
                text += "[]]";
            }
            benchmark::DoNotOptimize(lapline::parseBoundedJson(text, {size, 32, 1u << 20, 4096}));
        });
    }
    state.SetLabel(nested ? "nested arrays" : "empty arrays");
}
BENCHMARK(JsonSixteenMegabytes)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

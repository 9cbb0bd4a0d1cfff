// The picture of a turn in the scenes that push it to its bounds (the
// tests' worst scenes): crowded, flat, at one point, far out. Each is timed
// with the bytes it writes; on an idle machine each takes well under a
// second, most a few hundredths.

#include "picture/document.h"
#include "tests/picture/picture_scenes.h"

#include <benchmark/benchmark.h>

#include <string>

int main(int argc, char** argv)
{
    for (picture_test::NamedScene& c : picture_test::worst_scenes()) {
        benchmark::RegisterBenchmark(c.name, [scene = std::move(c.scene)](benchmark::State& state) {
            std::size_t bytes = 0;
            for (auto _ : state) {
                const std::string svg = picture::render_svg(scene);
                bytes = svg.size();
                benchmark::DoNotOptimize(svg.data());
            }
            state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
            state.counters["svg_bytes"] = static_cast<double>(bytes);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

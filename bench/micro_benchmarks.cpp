// The hot paths of a conversion: reading a real, writing one, and a whole
// bond-table atom line (tokens in, rotation, line out).

#include "geometry/integer_field.h"
#include "geometry/real_reading.h"
#include "geometry/real_writing.h"
#include "geometry/rotation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace {

const std::string_view reals[] = {"-1.596321", "0.124619", "12.011", "1.200647", "-0.623095", "30.9738"};

void BM_ReadReal(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry::parse_real(reals[i++ % 6]));
    }
}
BENCHMARK(BM_ReadReal);

void BM_WriteReal(benchmark::State& state)
{
    const double values[] = {-1.596321, 0.124619, 12.011, 1.200647, -0.623095, 30.9738};
    std::size_t i = 0;
    for (auto _ : state) {
        geometry::FieldText text = geometry::format_real(values[i++ % 6], 12, 6);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteReal);

void BM_AtomLine(benchmark::State& state)
{
    const std::string_view integers[] = {"6", "2", "3", "4", "0", "0", "0", "0"};
    geometry::Turn turn = geometry::turn_for(0.58119464);
    std::string out;
    for (auto _ : state) {
        out.clear();
        std::int32_t leading = geometry::parse_integer(integers[0]).value;
        geometry::Point p{geometry::parse_real(reals[0]).value, geometry::parse_real(reals[1]).value,
                          geometry::parse_real(reals[4]).value};
        std::int32_t bonds[7];
        for (int b = 0; b < 7; ++b)
            bonds[b] = geometry::parse_integer(integers[b + 1]).value;
        double mass = geometry::parse_real(reals[2]).value;
        p = geometry::rotate(geometry::Axis::z, turn, p);
        out += geometry::format_integer(leading, 4).view();
        out += geometry::format_real(p.x, 12, 6).view();
        out += geometry::format_real(p.y, 12, 6).view();
        out += geometry::format_real(p.z, 12, 6).view();
        for (std::int32_t bond : bonds)
            out += geometry::format_integer(bond, 4).view();
        out += geometry::format_real(mass, 12, 4).view();
        out += "\r\n";
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AtomLine);

}  // namespace

BENCHMARK_MAIN();

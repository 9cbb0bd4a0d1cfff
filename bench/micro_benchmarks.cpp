// The hot paths of a conversion: reading a real, writing one, integer
// fields, and a whole bond-table atom line (tokens in, rotation, line out),
// each beside today's reference steps (tests/geometry/reference_numbers)
// that it must match bit for bit. The values are spread as coordinates
// are in real files (see generate_bond_table.py): 40 % below 10, 24 % in
// [10, 16), 36 % of 16 or more.

#include "geometry/integer_field.h"
#include "geometry/real_reading.h"
#include "geometry/real_writing.h"
#include "geometry/rotation.h"
#include "tests/geometry/reference_numbers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Samples {
    std::vector<std::string> coordinate_tokens;
    std::vector<double> coordinates;
    std::vector<std::string> integer_tokens;
    std::vector<std::int32_t> integers;
};

const Samples& samples()
{
    static const Samples made = [] {
        Samples s;
        std::mt19937_64 random(1);
        std::uniform_real_distribution<double> box(-25, 25), offset(-1.5, 1.5);
        for (int i = 0; i < 4096; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.6f", box(random) + offset(random));
            s.coordinate_tokens.push_back(text);
            s.coordinates.push_back(reference::parse_real(text).value);
            // Mostly bond partners and zeros, as in bond tables.
            const auto integer = static_cast<std::int32_t>(random() % 4 == 0 ? random() % 30 : 0);
            s.integer_tokens.push_back(std::to_string(integer));
            s.integers.push_back(integer);
        }
        return s;
    }();
    return made;
}

template <auto parse>
void BM_ReadReal(benchmark::State& state)
{
    const auto& tokens = samples().coordinate_tokens;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(tokens[i++ % tokens.size()]));
}
BENCHMARK(BM_ReadReal<geometry::parse_real>)->Name("ReadReal");
BENCHMARK(BM_ReadReal<reference::parse_real>)->Name("ReadReal/reference");

template <auto format>
void BM_WriteReal(benchmark::State& state)
{
    const auto& values = samples().coordinates;
    std::size_t i = 0;
    for (auto _ : state) {
        geometry::FieldText text = format(values[i++ % values.size()], 12, 6);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteReal<geometry::format_real>)->Name("WriteReal");
BENCHMARK(BM_WriteReal<reference::format_real>)->Name("WriteReal/reference");

template <auto parse>
void BM_ReadInteger(benchmark::State& state)
{
    const auto& tokens = samples().integer_tokens;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(tokens[i++ % tokens.size()]));
}
BENCHMARK(BM_ReadInteger<geometry::parse_integer>)->Name("ReadInteger");
BENCHMARK(BM_ReadInteger<reference::parse_integer>)->Name("ReadInteger/reference");

template <auto format>
void BM_WriteInteger(benchmark::State& state)
{
    const auto& values = samples().integers;
    std::size_t i = 0;
    for (auto _ : state) {
        geometry::FieldText text = format(values[i++ % values.size()], 4);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WriteInteger<geometry::format_integer>)->Name("WriteInteger");
BENCHMARK(BM_WriteInteger<reference::format_integer>)->Name("WriteInteger/reference");

template <auto parse_real, auto parse_integer, auto format_real, auto format_integer>
void BM_AtomLine(benchmark::State& state)
{
    const Samples& s = samples();
    const std::size_t n = s.coordinate_tokens.size();
    geometry::Turn turn = geometry::turn_for(0.58119464);
    std::string out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.clear();
        const auto token = [&](std::size_t k) { return std::string_view(s.coordinate_tokens[(i + k) % n]); };
        const auto integer = [&](std::size_t k) { return std::string_view(s.integer_tokens[(i + k) % n]); };
        std::int32_t leading = parse_integer(integer(0)).value;
        geometry::Point p{parse_real(token(0)).value, parse_real(token(1)).value, parse_real(token(2)).value};
        std::int32_t bonds[7];
        for (std::size_t b = 0; b < 7; ++b)
            bonds[b] = parse_integer(integer(b + 1)).value;
        double mass = parse_real("12.0110").value;
        p = geometry::rotate(geometry::Axis::z, turn, p);
        out += format_integer(leading, 4).view();
        out += format_real(p.x, 12, 6).view();
        out += format_real(p.y, 12, 6).view();
        out += format_real(p.z, 12, 6).view();
        for (std::int32_t bond : bonds)
            out += format_integer(bond, 4).view();
        out += format_real(mass, 12, 4).view();
        out += "\r\n";
        benchmark::DoNotOptimize(out.data());
        i += 3;
    }
}
BENCHMARK(BM_AtomLine<geometry::parse_real, geometry::parse_integer, geometry::format_real, geometry::format_integer>)
    ->Name("AtomLine");
BENCHMARK(BM_AtomLine<reference::parse_real, reference::parse_integer, reference::format_real,
                      reference::format_integer>)
    ->Name("AtomLine/reference");

}  // namespace

BENCHMARK_MAIN();

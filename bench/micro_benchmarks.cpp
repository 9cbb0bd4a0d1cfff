// The hot paths of a conversion: reading a real, writing one, integer
// fields, and a whole bond-table atom line (tokens in, rotation, line out),
// each beside today's reference steps (tests/geometry/reference_numbers)
// that it must match bit for bit. The values are spread as coordinates
// are in real files (see generate_bond_table.py): 40 % below 10, 24 % in
// [10, 16), 36 % of 16 or more.

#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/real_writing.h"
#include "geometry/rotation.h"
#include "tests/reference/reference_numbers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
    // The tokens as a block holds them, right-aligned in their fields, and
    // where each starts; the block ends in the text file's Ctrl-Z.
    std::string coordinate_block;
    std::vector<std::size_t> coordinate_starts;
    std::string line_block;  // the integers, then the coordinates
    std::vector<std::size_t> integer_starts;
    std::vector<std::size_t> line_coordinate_starts;
};

// Appends the tokens right-aligned in `width`, each start to `starts`.
void place(std::string& block, std::vector<std::size_t>& starts, const std::vector<std::string>& tokens, int width)
{
    for (const std::string& token : tokens) {
        block.append(static_cast<std::size_t>(std::max(width - static_cast<int>(token.size()), 1)), ' ');
        starts.push_back(block.size());
        block += token;
    }
}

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
        place(s.coordinate_block, s.coordinate_starts, s.coordinate_tokens, 12);
        s.coordinate_block += " \x1a";
        place(s.line_block, s.integer_starts, s.integer_tokens, 4);
        place(s.line_block, s.line_coordinate_starts, s.coordinate_tokens, 12);
        s.line_block += " \x1a";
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

// As a text file reads a field: where it stands in a block, up to a blank.
void BM_ReadPlainReal(benchmark::State& state)
{
    const auto& text = samples().coordinate_block;
    const auto& starts = samples().coordinate_starts;
    const char* const end = text.data() + text.size() - 1;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::read_plain_real(text.data() + starts[i++ % starts.size()], end));
}
BENCHMARK(BM_ReadPlainReal)->Name("ReadReal/in a block");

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

// As an atom line writes a coordinate.
void BM_WriteCoordinate(benchmark::State& state)
{
    const auto& values = samples().coordinates;
    std::size_t i = 0;
    char field[geometry::FieldText::capacity];
    for (auto _ : state) {
        benchmark::DoNotOptimize(geometry::format_real_into<12, 6>(field, values[i++ % values.size()]));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteCoordinate)->Name("WriteReal/12.6 entry");

// Integers are read by parse_integer's own steps, which are the reference.
void BM_ReadInteger(benchmark::State& state)
{
    const auto& tokens = samples().integer_tokens;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry::parse_integer(tokens[i++ % tokens.size()]));
}
BENCHMARK(BM_ReadInteger)->Name("ReadInteger");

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

// The numbers of one bond-table atom line: tokens read, the rotation, the
// fields written, by the paths a text file takes, beside the reference.
template <bool fast>
void BM_AtomLine(benchmark::State& state)
{
    const Samples& s = samples();
    const std::size_t n = s.coordinate_tokens.size();
    const geometry::Turn turn = geometry::turn_for(0.58119464);
    const char* const end = s.line_block.data() + s.line_block.size() - 1;
    char line[13 * geometry::FieldText::capacity];
    std::size_t i = 0;
    for (auto _ : state) {
        const auto integer = [&](std::size_t k) {
            if constexpr (fast)
                return geometry::read_plain_integer(s.line_block.data() + s.integer_starts[(i + k) % n], end).value;
            return geometry::parse_integer(s.integer_tokens[(i + k) % n]).value;
        };
        const auto real = [&](std::size_t k) {
            if constexpr (fast)
                return geometry::read_plain_real(s.line_block.data() + s.line_coordinate_starts[(i + k) % n], end).value;
            return reference::parse_real(s.coordinate_tokens[(i + k) % n]).value;
        };
        std::int32_t leading = integer(0);
        geometry::Point p{real(0), real(1), real(2)};
        std::int32_t bonds[7];
        for (std::size_t b = 0; b < 7; ++b)
            bonds[b] = integer(b + 1);
        const double mass = real(3);
        p = geometry::rotate(geometry::Axis::z, turn, p);
        char* out = line;
        const auto put_integer = [&](std::int32_t value) {
            if constexpr (fast) {
                out = geometry::format_integer_into<4>(out, value);
            } else {
                const auto text = reference::format_integer(value, 4);
                out = std::copy_n(text.chars, text.size, out);
            }
        };
        const auto put_real = [&](double value, int decimals) {
            if constexpr (fast) {
                out = decimals == 6 ? geometry::format_real_into<12, 6>(out, value)
                                    : geometry::format_real_into<12, 4>(out, value);
            } else {
                const auto text = reference::format_real(value, 12, decimals);
                out = std::copy_n(text.chars, text.size, out);
            }
        };
        put_integer(leading);
        put_real(p.x, 6);
        put_real(p.y, 6);
        put_real(p.z, 6);
        for (std::int32_t bond : bonds)
            put_integer(bond);
        put_real(mass, 4);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
        i += 3;
    }
}
BENCHMARK(BM_AtomLine<true>)->Name("AtomLine");
BENCHMARK(BM_AtomLine<false>)->Name("AtomLine/reference");

}  // namespace

BENCHMARK_MAIN();

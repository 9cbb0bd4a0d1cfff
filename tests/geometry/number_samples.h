#pragma once
// Inputs that put number conversions to the test: hard cases chosen by
// hand and random ones of every shape, from a fixed seed.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace number_samples {

// Tokens a real field may hold, or not: every shape of the syntax, 2^64 in
// the mantissa, the ends of the double and extended ranges, the scale's
// limits, 64-character tokens.
std::vector<std::string> hard_real_tokens();

// Zeros, ties at 4, 6 and 17 places, values just under powers of ten,
// around 16 and 2^120, the ends of the double range, infinities and NaN.
std::vector<double> hard_values();

// Decimal and hexadecimal tokens at the ends of the 32-bit range, and
// malformed ones.
std::vector<std::string> hard_integer_tokens();

class Sampler {
public:
    explicit Sampler(std::uint64_t seed) : random_(seed) {}

    std::string real_token();        // any shape, up to 70 characters
    std::string coordinate_token();  // as geometry files hold them
    double value();                  // any double, hard ones often
    double coordinate();             // a coordinate as read from a file
    int width();                     // -2 to 70, 0, 4 and 12 often
    int decimals();                  // -2 to 30, 4 and 6 often
    std::string integer_token();
    std::int32_t integer();

private:
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    std::string digits(int count);

    std::mt19937_64 random_;
};

}  // namespace number_samples

/*
 * Turns the bytes of a PNG into an array of four-byte pixels that tests can look up by position.
 * read_png walks the chunks, joins the compressed data, has inflate unpack it, compares the
 * checksum, and only then undoes the row filters. inflate draws its bits from one Bits reader, and
 * the Huffman tables it builds for a block decode from that same reader, so the order of reads is
 * the format itself. The reader's final position tells read_png where the checksum starts. Input
 * the code rejects ends in an exception, not in a partial image.
 */
#pragma once
// The pixels of a PNG file as rsvg-convert writes it (8-bit RGB or RGBA,
// not interlaced), read without an image library: a small inflate and the
// five row filters. The zlib stream's Adler-32 proves the inflate.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace picture_test {

// Ints rather than bytes, so that a test can subtract two channels and get a negative difference.
struct Rgb {
    int r, g, b;
};

// The array holds four bytes a pixel even when the file had three, so the index arithmetic does
// not depend on the file's colour type.
struct PngImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom

    // The caller must keep x below width and y below height, as the index is not checked. In an
    // image 10 wide, pixel (3, 2) is number 23 and starts at byte 92. Alpha is not returned.
    Rgb at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

namespace png_detail {

// Reads bits from the lowest of each byte upwards. It only points at the data, which must outlive
// it.
class Bits {
public:
    Bits(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // Bytes are fetched only when the held bits do not suffice, so fewer than 8 bits remain after
    // a call. The largest count asked for here is 13, which keeps the buffer within 32 bits. A
    // count of 0 returns 0 and reads nothing, as codes without extra bits need.
    unsigned take(int count)
    {
        while (held_ < count) {
            if (at_ >= size_)
                throw std::runtime_error("PNG: deflate data ends early");
            // The new byte goes above the bits still held, because those come first in the stream.
            buffer_ |= static_cast<std::uint32_t>(data_[at_++]) << held_;
            held_ += 8;
        }
        const unsigned value = buffer_ & ((1u << count) - 1);
        buffer_ >>= count;
        held_ -= count;
        return value;
    }
    // Less than a byte is held between calls, so clearing the buffer drops just the rest of the
    // current byte, and at_ already points to the next one.
    void to_byte()
    {
        buffer_ = 0;
        held_ = 0;
    }
    // Bypasses the bit buffer, so it is right only after to_byte, while no bits are held.
    std::uint8_t byte()
    {
        if (at_ >= size_)
            throw std::runtime_error("PNG: stored block ends early");
        return data_[at_++];
    }
    // A byte of which some bits were taken counts as read. After the last block this is therefore
    // the first byte past the deflate data.
    std::size_t position() const { return at_; }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
    std::uint32_t buffer_ = 0;
    int held_ = 0;
};

// A canonical Huffman code from its code lengths (as in zlib's puff.c).
struct Huffman {
    // How many symbols have each code length. Entry 0 counts the symbols that have no code, and
    // decode never looks at it.
    std::array<int, 16> count{};
    // The symbols that have a code, ordered by code length and, within a length, by value.
    std::vector<int> symbol;

    // A counting sort; the lengths must lie in 0 to 15. Lengths {2, 1, 3, 3} give offsets 0, 1 and
    // 2 for the lengths 1, 2 and 3, and so the symbol order 1, 0, 2, 3.
    explicit Huffman(const std::vector<int>& lengths)
    {
        for (int length : lengths)
            ++count[static_cast<std::size_t>(length)];
        std::array<int, 16> offset{};
        for (std::size_t len = 1; len < 15; ++len)
            offset[len + 1] = offset[len] + count[len];
        symbol.resize(lengths.size());
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] != 0)
                symbol[static_cast<std::size_t>(offset[static_cast<std::size_t>(lengths[s])]++)] = static_cast<int>(s);
    }

    // Codes of one length are consecutive numbers, so it is enough to know the first of them and
    // where its symbol is stored. With lengths {2, 1, 3, 3}, the bits 1, 1, 0 pass lengths 1 and
    // 2; at length 3 code and first are both 6 and index is 2, which gives symbol 2.
    int decode(Bits& bits) const
    {
        int code = 0, first = 0, index = 0;
        for (std::size_t len = 1; len < 16; ++len) {
            code |= static_cast<int>(bits.take(1));
            const int n = count[len];
            if (code - n < first)
                return symbol[static_cast<std::size_t>(index + (code - first))];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        // Reached when 15 bits match no code, which can happen when the lengths leave some bit
        // patterns unassigned.
        throw std::runtime_error("PNG: bad Huffman code");
    }
};

// Blocks share one output, because a copy may reach back into an earlier block. The reader is left
// just behind the final block.
inline std::vector<std::uint8_t> inflate(Bits& bits)
{
    static constexpr int length_base[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static constexpr int distance_base[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                              193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static constexpr int distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    std::vector<std::uint8_t> out;
    bool last = false;
    while (!last) {
        last = bits.take(1) == 1;
        const unsigned type = bits.take(2);
        if (type == 0) {
            bits.to_byte();
            const unsigned length = bits.byte() | static_cast<unsigned>(bits.byte()) << 8;
            // The length is followed by its complement, two bytes that are stepped over to reach
            // the data.
            bits.byte();
            bits.byte();
            for (unsigned i = 0; i < length; ++i)
                out.push_back(bits.byte());
            continue;
        }
        if (type == 3)
            throw std::runtime_error("PNG: bad block type");
        std::vector<int> lengths;
        int literal_count = 288;
        if (type == 1) {
            // All 318 entries start as 5, the length of the 30 distance codes at the end; the loop
            // then overwrites the first 288 for the literals.
            lengths.assign(288 + 30, 5);
            for (int s = 0; s < 288; ++s)
                lengths[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        } else {
            literal_count = static_cast<int>(bits.take(5)) + 257;
            const int distance_count = static_cast<int>(bits.take(5)) + 1;
            const int code_count = static_cast<int>(bits.take(4)) + 4;
            // The lengths arrive in this order so that a block can omit those at the end of it.
            // Omitted ones keep the 0 set below, meaning no code.
            static constexpr int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            std::vector<int> code_lengths(19, 0);
            for (int i = 0; i < code_count; ++i)
                code_lengths[static_cast<std::size_t>(order[i])] = static_cast<int>(bits.take(3));
            const Huffman codes(code_lengths);
            // Literal and distance lengths are one sequence, since a repeat may run from the first
            // group into the second. They are split only after the loop.
            while (lengths.size() < static_cast<std::size_t>(literal_count + distance_count)) {
                const int symbol = codes.decode(bits);
                if (symbol < 16) {
                    lengths.push_back(symbol);
                } else {
                    // Symbol 16 repeats the previous length, so it cannot come first; 17 and 18
                    // stand for runs of zeros.
                    const int repeated = symbol == 16 ? (lengths.empty() ? throw std::runtime_error("PNG: bad repeat") : lengths.back()) : 0;
                    // The extra bits give 3 to 6 repeats for symbol 16, 3 to 10 for 17 and 11 to
                    // 138 for 18.
                    const int times = symbol == 16 ? 3 + static_cast<int>(bits.take(2))
                                      : symbol == 17 ? 3 + static_cast<int>(bits.take(3))
                                                     : 11 + static_cast<int>(bits.take(7));
                    lengths.insert(lengths.end(), static_cast<std::size_t>(times), repeated);
                }
            }
        }
        const Huffman literals({lengths.begin(), lengths.begin() + literal_count});
        const Huffman distances({lengths.begin() + literal_count, lengths.end()});
        for (;;) {
            const int symbol = literals.decode(bits);
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256)
                break;
            const std::size_t l = static_cast<std::size_t>(symbol - 257);
            // The fixed code can also yield the symbols 286 and 287, which have no entry in the
            // tables.
            if (l >= 29)
                throw std::runtime_error("PNG: bad length code");
            // Symbol 266 gives l = 9, base 13 and one extra bit, so a length of 13 or 14. The
            // extra bits must be taken before the distance code, which follows them in the stream.
            const int length = length_base[l] + static_cast<int>(bits.take(length_extra[l]));
            const std::size_t d = static_cast<std::size_t>(distances.decode(bits));
            if (d >= 30)
                throw std::runtime_error("PNG: bad distance code");
            const auto distance = static_cast<std::size_t>(distance_base[d] + static_cast<int>(bits.take(distance_extra[d])));
            if (distance > out.size())
                throw std::runtime_error("PNG: distance too far back");
            // Copied byte by byte because the source may overlap what is being written: distance 1
            // and length 5 after an "a" add five more. The size grows with each push, which moves
            // the source along.
            for (int i = 0; i < length; ++i)
                out.push_back(out[out.size() - distance]);
        }
    }
    return out;
}

// Uses at(), so a read past the end throws instead of returning garbage.
inline std::uint32_t big_endian(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// Picks whichever neighbour is nearest to a + b - c, with ties going to a, then b. For a = 10, b =
// 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and the result is 20.
inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace png_detail

inline PngImage read_png(const std::string& bytes)
{
    using namespace png_detail;
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0)
        throw std::runtime_error("not a PNG file");
    PngImage image;
    int channels = 0;
    std::vector<std::uint8_t> compressed;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = big_endian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        const std::size_t data = at + 8;
        if (data + length + 4 > bytes.size())
            throw std::runtime_error("PNG: chunk beyond the end");
        if (type == "IHDR") {
            image.width = static_cast<int>(big_endian(bytes, data));
            image.height = static_cast<int>(big_endian(bytes, data + 4));
            const int depth = bytes[data + 8], colour = bytes[data + 9], interlace = bytes[data + 12];
            // 0 marks a colour type that is not read here. After the loop the same 0 means that no
            // header was found.
            channels = colour == 6 ? 4 : colour == 2 ? 3 : 0;
            if (depth != 8 || channels == 0 || interlace != 0)
                throw std::runtime_error("PNG: not 8-bit RGB(A) without interlace");
        } else if (type == "IDAT") {
            // The compressed stream may be split between chunks at any byte, so the pieces are
            // joined before anything is unpacked.
            compressed.insert(compressed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
        }
        // The 4 steps over the CRC that ends each chunk.
        at = data + length + 4;
    }
    // Six bytes are the two of the zlib header and the four of the checksum, the least that the
    // offsets below rely on.
    if (channels == 0 || compressed.size() < 6)
        throw std::runtime_error("PNG: no header or no image data");
    Bits bits(compressed.data() + 2, compressed.size() - 2);  // after the zlib header
    const std::vector<std::uint8_t> raw = inflate(bits);
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // The reader started after the two header bytes, so they are added back to get an offset into
    // compressed.
    const std::size_t end = 2 + bits.position();
    if (end + 4 > compressed.size()
        || big_endian(std::string(compressed.begin() + static_cast<std::ptrdiff_t>(end), compressed.begin() + static_cast<std::ptrdiff_t>(end + 4)), 0) != (b << 16 | a))
        throw std::runtime_error("PNG: Adler-32 mismatch");

    const auto width = static_cast<std::size_t>(image.width), height = static_cast<std::size_t>(image.height);
    const std::size_t stride = width * static_cast<std::size_t>(channels);
    // Each row is preceded by one filter byte: 10 RGB pixels make a stride of 30 and take 31 bytes
    // here.
    if (raw.size() != height * (stride + 1))
        throw std::runtime_error("PNG: wrong amount of image data");
    std::vector<std::uint8_t> rows(height * stride);
    const auto step = static_cast<std::size_t>(channels);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &rows[y * stride];
        // Points into the rows already rebuilt, not the raw data, since filters predict from final
        // values. That is why rows go top to bottom and bytes left to right.
        const std::uint8_t* up = y > 0 ? &rows[(y - 1) * stride] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // The neighbour is the same channel one pixel back, hence step and not 1. Neighbours
            // outside the image count as 0.
            const int left = i >= step ? row[i - step] : 0;
            const int above = up ? up[i] : 0;
            const int corner = up && i >= step ? up[i - step] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = left; break;
            case 2: predicted = above; break;
            case 3: predicted = (left + above) / 2; break;
            case 4: predicted = paeth(left, above, corner); break;
            default: throw std::runtime_error("PNG: bad row filter");
            }
            // The sum wraps modulo 256 by design: 250 with a prediction of 10 gives 4.
            row[i] = static_cast<std::uint8_t>(in[i] + predicted);
        }
    }
    image.rgba.resize(width * height * 4);
    for (std::size_t p = 0; p < width * height; ++p)
        for (std::size_t c = 0; c < 4; ++c)
            image.rgba[p * 4 + c] = c < step ? rows[p * step + c] : 255;
    return image;
}

}  // namespace picture_test

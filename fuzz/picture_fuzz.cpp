// Scenes from random bytes through the picture of a turn: whatever the
// title, the coordinates (non-finite and huge among them) and the leading
// integers, the SVG stays within its size and well formed. With a byte
// limit of its own, small enough to be reached, a picture gives way in its own order:
// bonds first (its caption then says so), then all but a note.
//
// Bytes: the axis and flags (bit 4: a byte limit in the next two bytes,
// 4096 + 16 times their value, little-endian), the title's length (two bytes) and bytes, the
// angle text's length and bytes, then atoms, each a control byte followed by
// its leading integer (4 raw bytes, or from the control byte) and its six
// coordinates, before and after (raw doubles, or small steps that put many
// atoms at one point).

#include "picture/document.h"
#include "fuzz/xml_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    template <class T>
    T raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes)
            b = byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    std::string text(std::size_t length)
    {
        length = std::min(length, size_ - std::min(at_, size_));
        std::string t(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return t;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, size);
    picture::Scene scene;
    const std::uint8_t settings = bytes.byte();
    scene.axis = static_cast<geometry::Axis>(settings % 3);
    scene.title_cut = settings & 4;
    std::size_t byte_limit = picture::size_limit;
    if (settings & 16)
        byte_limit = 4096 + 16 * std::size_t{bytes.raw<std::uint16_t>()};
    if (settings & 8)
        scene.atoms_beyond_limit = bytes.raw<std::int64_t>();
    const std::size_t title_length = bytes.byte() | static_cast<std::size_t>(bytes.byte()) << 8;
    scene.title = bytes.text(title_length);
    scene.angle_text = bytes.text(bytes.byte());
    while (!bytes.empty()) {
        const std::uint8_t control = bytes.byte();
        const std::int32_t leading = control & 1 ? bytes.raw<std::int32_t>() : (control >> 2) % 121 - 1;
        double c[6];
        for (double& v : c)
            v = control & 2 ? bytes.raw<double>() : static_cast<std::int8_t>(bytes.byte()) * 0.25;
        scene.before.push_back({leading, c[0], c[1], c[2]});
        scene.after.push_back({leading, c[3], c[4], c[5]});
    }

    const std::string svg = byte_limit == picture::size_limit ? picture::render_svg(scene)
                                                              : picture::render_svg(scene, byte_limit);
    if (svg.size() > byte_limit) {
        std::fprintf(stderr, "picture of %zu bytes, more than %zu\n", svg.size(), byte_limit);
        std::abort();
    }
    const std::string problem = fuzzing::xml_problem(svg);
    if (!problem.empty()) {
        std::fprintf(stderr, "not well formed: %s\n", problem.c_str());
        std::abort();
    }
    if (byte_limit == picture::size_limit)
        return 0;
    // Given way only where the whole picture is too large: the note alone,
    // or the picture with the caption's word that bonds were left out.
    const std::string whole = picture::render_svg(scene);
    const std::string limit = std::to_string(byte_limit) + " bytes";
    const bool noted = svg.find("The picture would be larger than " + limit + ".") != std::string::npos;
    const bool bare = svg.find("bonds left out to keep the picture under " + limit) != std::string::npos;
    const char* fault = nullptr;
    if (whole.size() <= byte_limit && svg != whole)
        fault = "a picture within the limit changed";
    else if (whole.size() > byte_limit && !noted && !bare)
        fault = "a picture too large cut without a word";
    else if (noted && svg.find("<use") != std::string::npos)
        fault = "a note of a picture too large with atoms in it";
    if (fault) {
        std::fprintf(stderr, "%s (%zu bytes whole, %zu at most):\n%s\n", fault, whole.size(), byte_limit,
                     svg.c_str());
        std::abort();
    }
    return 0;
}

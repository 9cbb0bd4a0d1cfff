// Scenes from random bytes through the picture of a turn: whatever the
// title, the coordinates (non-finite and huge among them) and the leading
// integers, the SVG stays within its size and well formed.
//
// Bytes: the axis and flags, the title's length (two bytes) and bytes, the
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

    const std::string svg = picture::render_svg(scene);
    if (svg.size() > picture::size_limit) {
        std::fprintf(stderr, "picture of %zu bytes\n", svg.size());
        std::abort();
    }
    const std::string problem = fuzzing::xml_problem(svg);
    if (!problem.empty()) {
        std::fprintf(stderr, "not well formed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

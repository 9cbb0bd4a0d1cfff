// What a Windows shortcut (.lnk, the Shell Link format) holds, for the test
// of the setup program:
//   shortcut FILE.lnk
// prints one line each: "target=PATH", "description=TEXT",
// "icon=PATH,INDEX", "arguments=TEXT" (only the fields the file has).
// Exit status 1 if the file is no shortcut or ends inside a field.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class Reader {
public:
    explicit Reader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    bool has(std::size_t at, std::size_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }

    // Little-endian, as the format is.
    std::uint32_t number(std::size_t at, int width) const
    {
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = value << 8 | bytes_[at + static_cast<std::size_t>(i)];
        return value;
    }

    // A NUL-ended string of 8-bit characters starting at `at`.
    bool ansi(std::size_t at, std::string& text) const
    {
        text.clear();
        for (; at < bytes_.size(); ++at) {
            if (bytes_[at] == 0)
                return true;
            text += static_cast<char>(bytes_[at]);
        }
        return false;
    }

    // `count` UTF-16 characters at `at`, as UTF-8 (no surrogate pairs: the
    // names of a test's shortcuts need none).
    std::string utf16(std::size_t at, std::size_t count) const
    {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t c = number(at + 2 * i, 2);
            if (c < 0x80) {
                text += static_cast<char>(c);
            } else if (c < 0x800) {
                text += static_cast<char>(0xC0 | c >> 6);
                text += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | c >> 12);
                text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return text;
    }

private:
    std::vector<unsigned char> bytes_;
};

// The link flags of the header that say which parts follow.
constexpr std::uint32_t has_target_id_list = 0x01, has_link_info = 0x02, has_name = 0x04,
                        has_relative_path = 0x08, has_working_dir = 0x10, has_arguments = 0x20,
                        has_icon_location = 0x40, is_unicode = 0x80;
constexpr std::size_t header_size = 0x4C;

bool describe(const Reader& link)
{
    if (!link.has(0, header_size) || link.number(0, 4) != header_size)
        return false;
    const std::uint32_t flags = link.number(0x14, 4);
    const auto icon_index = static_cast<std::int32_t>(link.number(0x38, 4));
    std::size_t at = header_size;
    if (flags & has_target_id_list) {
        if (!link.has(at, 2))
            return false;
        at += 2 + link.number(at, 2);
    }
    if (flags & has_link_info) {
        if (!link.has(at, 28))
            return false;
        const std::uint32_t size = link.number(at, 4);
        // VolumeIDAndLocalBasePath: the target is a path on a local drive.
        if (link.number(at + 8, 4) & 1) {
            std::string target;
            if (!link.ansi(at + link.number(at + 16, 4), target))
                return false;
            std::printf("target=%s\n", target.c_str());
        }
        at += size;
    }
    const std::size_t width = (flags & is_unicode) ? 2 : 1;
    std::string icon;
    for (const auto& [flag, name] : {std::pair{has_name, "description"}, {has_relative_path, ""},
                                     {has_working_dir, ""}, {has_arguments, "arguments"},
                                     {has_icon_location, "icon"}}) {
        if (!(flags & flag))
            continue;
        if (!link.has(at, 2))
            return false;
        const std::size_t count = link.number(at, 2);
        if (!link.has(at + 2, count * width))
            return false;
        std::string text;
        if (width == 2) {
            text = link.utf16(at + 2, count);
        } else {
            for (std::size_t i = 0; i < count; ++i)
                text += static_cast<char>(link.number(at + 2 + i, 1));
        }
        at += 2 + count * width;
        if (flag == has_icon_location)
            std::printf("icon=%s,%d\n", text.c_str(), icon_index);
        else if (*name)
            std::printf("%s=%s\n", name, text.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut FILE.lnk\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "shortcut: cannot open %s\n", argv[1]);
        return 1;
    }
    const Reader link({std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()});
    if (!describe(link)) {
        std::fprintf(stderr, "shortcut: %s is no complete shortcut\n", argv[1]);
        return 1;
    }
    return 0;
}

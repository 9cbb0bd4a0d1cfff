#pragma once
// A geometry file opened for writing, written in blocks.

#include "geometry/block_file.h"
#include "geometry/text_sink.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace geometry {

class OutputFile final : public BlockFile, public TextSink {
public:
    explicit OutputFile(IoStatus& status, std::size_t block_size = geometry::block_size)
        : BlockFile(status, block_size)
    {
    }
    // Releases the file; what the block holds is written out first, but
    // for a replacement, which keeps the old file.
    ~OutputFile() { release(); }

    void create(std::string_view path, platform::Names names = platform::Names::dos);  // empties an existing file at once
    // A regular file (literal name) is written beside the old one, which it
    // replaces at close. A close that raises an error, a failed write before
    // it, or a release without close keep the old file instead. Other files
    // are written directly.
    void create_replacing(std::string_view path);
    // An open descriptor of this process, written where it stands.
    void open_descriptor(int descriptor);
    void close();
    // close(), but a replacement's new file does not take its name: the
    // caller finishes or cancels what is returned (nothing to finish for a
    // file written directly), which lasts until this file is opened again
    // or released, and which a release cancels.
    platform::Replacement& close_unfinished();
    // A writing thread gives the file its own status while it writes it.
    void report_to(IoStatus& status) noexcept { status_ = &status; }
    // Whether `other` reaches the file this one writes (platform::same_file).
    bool writes_same_file_as(const platform::File& other) const;

    bool write_text(std::string_view text) override;  // false when a write failed
    // The items of one record, given as their text and the end of each in
    // it, written as write_text would write them one after another: when a
    // block write fails, only the rest of the item it failed in is dropped.
    void write_items(std::string_view text, std::span<const std::uint16_t> item_ends);
    // Room for up to `size` characters written in place at the end of the
    // block, then ended with end_in_place(), or nullptr. There is room when
    // the block has more than `size` characters left: then no write in it
    // fills the block, and the characters go in as write_text would put
    // them, item by item.
    char* room_in_place(std::size_t size)
    {
        return open_ && block_size_ - position_ > size ? buffer_.data() + position_ : nullptr;
    }
    void end_in_place(const char* end) { position_ = static_cast<std::size_t>(end - buffer_.data()); }
    void write_integer(std::int32_t value, int width);
    void write_line_end();

private:
    void start(int open_code);
    // False when a write failed. Inlined into each write, as in a larger
    // unit the compiler would: a call costs the run about 0.2 % more.
    [[gnu::always_inline]] inline bool write_item(std::string_view item);
    bool flush();
    // Writes out the block and closes the file: the failure of either is
    // the status.
    void close_file();
    void release() noexcept;

    platform::Replacement replacement_;
    bool replacing_ = false;
};

}  // namespace geometry

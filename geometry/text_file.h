#pragma once
// A geometry file opened for reading or for writing, read and written in
// blocks. Reads and writes never throw for a failed system call: they set
// the I/O status and go on. Open, create and close end with a check that
// raises platform::IoError when the status is not 0.
//
// End of input is the physical end of the file or the first Ctrl-Z that a
// field read, a line skip or at_end() meets; it is never consumed. A line
// copy keeps a Ctrl-Z as an ordinary character, so the bytes read never
// depend on where the blocks begin.

#include "geometry/progress.h"
#include "geometry/numbers/separators.h"
#include "platform/files.h"
#include "platform/replacement.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geometry {

// Bytes per read and write of a file, as the windows' run makes them.
inline constexpr std::size_t block_size = 128;

// Where a line copy goes: a file, or the queue of a writing thread. False
// when a write failed, or nothing more would be written.
class TextSink {
public:
    virtual bool write_text(std::string_view text) = 0;

protected:
    ~TextSink() = default;
};

class TextFile final : public TextSink {
public:
    explicit TextFile(std::size_t block_size = geometry::block_size);
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    // Releases the file; what a writer's buffer holds is written out first.
    ~TextFile();

    // "" is the standard input.
    void open_for_reading(std::string_view path, platform::Names names = platform::Names::dos,
                          platform::Fifo fifo = platform::Fifo::at_once);
    void create(std::string_view path, platform::Names names = platform::Names::dos);  // empties an existing file at once
    // A regular file (literal name) is written beside the old one, which it
    // replaces at close. A close that raises an error, a failed write before
    // it, or a release without close keep the old file instead. Other files
    // are written directly.
    void create_replacing(std::string_view path);
    // An open descriptor of this process, written where it stands.
    void open_descriptor(int descriptor);
    // A companion's new file (closed) takes its name together with this
    // file's, once every byte of this one is written: both, or neither.
    void close(platform::Replacement* companion = nullptr);
    // Whether the last close failed at the companion's name.
    bool companion_failed() const noexcept { return companion_failed_; }
    // Whether `other` reaches the file this one writes (platform::same_file).
    bool writes_same_file_as(const platform::File& other) const;

    // Reading.
    // Copies the text up to the next LF, without CRs, to `output`; the LF
    // stays unread. Memory stays flat however long the line. When a write
    // of `output` fails, the copy stops there and returns false.
    bool copy_line_to(TextSink& output);
    std::int32_t read_integer();  // a malformed token sets status 106
    double read_real();           // throws platform::Error on overflow
    void skip_line();             // up to and including the next LF
    // skip_line(), noting a field among the characters it skips.
    void skip_line_noting_fields();
    // For a reader that throws away the rest of a line where it stands: a
    // field stands in that rest. The line of the first such note, counting
    // from 1, or 0: none.
    void note_skipped_field()
    {
        if (first_skipped_field_line_ == 0)
            note_first_skipped_field();
    }
    std::int64_t first_skipped_field_line() const noexcept { return first_skipped_field_line_; }
    bool at_end();                // consumes nothing
    // The unread characters of the block, for a reader that scans them
    // itself where they stand: a Ctrl-Z follows them, which ends any scan.
    // consume() takes `count` of them (at most all) as read.
    std::string_view unread_in_block() const
    {
        return {buffer_.data() + position_, mode_ == Mode::reading ? filled_ - position_ : 0};
    }
    void consume(std::size_t count) { position_ += count; }
    // The bytes read so far, not counting what waits in the block.
    std::int64_t consumed() const { return bytes_read_ - static_cast<std::int64_t>(filled_ - position_); }

    // Asked after every block read whether to go on; on a false answer the
    // read throws Cancelled. nullptr: nobody watches.
    void watch(Progress* progress) noexcept { progress_ = progress; }

    // The first failed read or write of this file, for telling where a run
    // ended; the I/O status is the one the run polls.
    struct Failure {
        enum class Item { none, integer, real, block };
        std::int32_t code = 0;  // 0: nothing failed
        Item item = Item::none;  // a malformed field, or a block read or written
        std::int64_t line = 0;   // of a reader, counting from 1
    };
    const Failure& first_failure() const noexcept { return first_failure_; }

    // Writing.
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
        return mode_ == Mode::writing && block_size_ - position_ > size ? buffer_.data() + position_ : nullptr;
    }
    void end_in_place(const char* end) { position_ = static_cast<std::size_t>(end - buffer_.data()); }
    void write_integer(std::int32_t value, int width);
    void write_real(double value, int width, int decimals);
    void write_line_end();

private:
    static constexpr int end_of_input = -1;
    static constexpr std::size_t integer_token_limit = 32;
    static constexpr std::size_t real_token_limit = 64;

    int peek();  // the next byte, or end_of_input at the physical end
    bool fill();
    // Skips separators, line ends included; false at the end of input.
    bool skip_separators();
    // The token at the position, at most `limit` characters, where it
    // stands or gathered in `token`.
    std::string_view collect_token(char* token, std::size_t limit);
    // The uncommon cases, apart so that the common ones stay short: a
    // block's end, a token not of the common shapes.
    [[gnu::cold]] bool next_block();
    [[gnu::cold]] std::int32_t read_integer_token();
    [[gnu::cold]] double read_real_token();
    bool write_item(std::string_view item);  // false when a write failed
    bool flush();
    void release() noexcept;
    std::int64_t line_at_position() const;  // of a reader, counting from 1
    [[gnu::cold]] void note_first_skipped_field();
    void fail(std::int32_t code, Failure::Item item);

    enum class Mode { closed, reading, writing };
    // Ends every open and create: the new mode, or the failure raised.
    void start(int open_code, Mode mode);

    platform::File file_;
    Mode mode_ = Mode::closed;
    platform::Replacement replacement_;
    bool replacing_ = false;
    std::size_t block_size_;
    // A reader's block, then one byte more: the sentinel, a Ctrl-Z stored
    // just after the data, which ends every scan of separators, tokens and
    // lines, so that no scan tests for the end of the data at each byte.
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    std::int64_t lines_before_block_ = 0;  // LFs in the blocks before this one
    std::int64_t bytes_read_ = 0;
    std::int64_t size_ = -1;  // of a reader, when known
    Progress* progress_ = nullptr;
    Failure first_failure_;
    std::int64_t first_skipped_field_line_ = 0;
    bool companion_failed_ = false;
};

}  // namespace geometry

#pragma once
// A geometry file opened for reading, read in blocks.
//
// End of input is the physical end of the file or the first Ctrl-Z that a
// field read, a line skip or at_end() meets; it is never consumed. A line
// copy keeps a Ctrl-Z as an ordinary character, so the bytes read never
// depend on where the blocks begin.

#include "geometry/block_file.h"
#include "geometry/progress.h"
#include "geometry/text_sink.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace geometry {

class InputFile final : public BlockFile {
public:
    explicit InputFile(IoStatus& status, std::size_t block_size = geometry::block_size)
        : BlockFile(status, block_size)
    {
    }
    ~InputFile() { release(); }

    // "" is the standard input.
    void open(std::string_view path, platform::Names names = platform::Names::dos,
              platform::Fifo fifo = platform::Fifo::at_once);
    void close();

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
        return {buffer_.data() + position_, open_ ? filled_ - position_ : 0};
    }
    void consume(std::size_t count) { position_ += count; }
    // The bytes read so far, not counting what waits in the block.
    std::int64_t consumed() const { return bytes_read_ - static_cast<std::int64_t>(filled_ - position_); }

    // Asked after every block read whether to go on; on a false answer the
    // read throws Cancelled. nullptr: nobody watches.
    void watch(Progress* progress) noexcept { progress_ = progress; }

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
    void release() noexcept;
    std::int64_t line_at_position() const;  // counting from 1
    [[gnu::cold]] void note_first_skipped_field();
    void fail(std::int32_t code, Failure::Item item);

    // The sentinel, a Ctrl-Z stored just after the data, ends every scan
    // of separators, tokens and lines, so that no scan tests for the end of
    // the data at each byte.
    std::size_t filled_ = 0;
    std::int64_t lines_before_block_ = 0;  // LFs in the blocks before this one
    std::int64_t bytes_read_ = 0;
    std::int64_t size_ = -1;  // when known
    Progress* progress_ = nullptr;
    std::int64_t first_skipped_field_line_ = 0;
};

}  // namespace geometry

/*
 * Reads lines and number fields through one block buffer. position_ is the next unread byte and
 * filled_ the end of the data, where a Ctrl-Z sentinel stops the scans: a scan that ends at
 * filled_ needs fill(), one that ends earlier has met real data. Number fields first try a quick
 * parse inside the block, then a general one that can gather a token across blocks. Failed reads
 * and malformed fields set the status and reading goes on, so a caller has to poll it.
 */
#include "geometry/input_file.h"

#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/separators.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstring>

namespace geometry {

namespace {

constexpr int separator_limit = 32;  // codes 0 to 32 separate fields

std::int64_t count_line_feeds(const char* begin, const char* end)
{
    // Sums of up to 255 in one byte each, which the compiler makes
    // byte-wide vector additions of 16 bytes at a time.
    std::int64_t count = 0;
    while (begin != end) {
        // At most 255 bytes a round keep the byte-wide sum from wrapping: 600 bytes go as 255, 255
        // and 90.
        const auto n = std::min<std::ptrdiff_t>(end - begin, 255);
        unsigned char line_feeds = 0;
        for (std::ptrdiff_t i = 0; i < n; ++i)
            line_feeds = static_cast<unsigned char>(line_feeds + (begin[i] == '\n'));
        count += line_feeds;
        begin += n;
    }
    return count;
}

}  // namespace

void InputFile::release() noexcept
{
    if (!open_)
        return;
    // Failures of a file released after an error are not reported and must
    // not leak into the status.
    std::int32_t saved = status_->query();
    file_.close();
    open_ = false;
    status_->set(saved);
}

void InputFile::open(std::string_view path, platform::Names names, platform::Fifo fifo)
{
    release();
    begin(platform::open_existing(path, platform::Access::read, file_, names, fifo));
    filled_ = 0;
    lines_before_block_ = 0;
    bytes_read_ = 0;
    size_ = open_ ? file_.size() : -1;
    first_skipped_field_line_ = 0;
    raise_pending_status();
}

void InputFile::close()
{
    if (open_) {
        if (int code = file_.close())
            status_->set(code);
    }
    // Cleared before the check below can throw, so that release() does not close the file a second
    // time.
    open_ = false;
    raise_pending_status();
}

void InputFile::fail(std::int32_t code, Failure::Item item)
{
    // Lines are not tracked while reading; only the first failure pays for the count.
    if (BlockFile::fail(code, item))
        first_failure_.line = line_at_position();
}

std::int64_t InputFile::line_at_position() const
{
    const char* begin = buffer_.data();
    // With 4 line feeds in earlier blocks and 2 before the position in this one, the line is 7.
    return lines_before_block_ + count_line_feeds(begin, begin + position_) + 1;
}

void InputFile::note_first_skipped_field() { first_skipped_field_line_ = line_at_position(); }

bool InputFile::fill()
{
    // The old block's line feeds must be added before filled_ is cleared and the buffer is
    // overwritten.
    lines_before_block_ += count_line_feeds(buffer_.data(), buffer_.data() + filled_);
    position_ = filled_ = 0;
    // Leaves a valid empty block, so that scans stop at once even when the file is closed.
    buffer_[0] = ctrl_z;
    if (!open_)
        return false;
    std::size_t got = 0;
    const int code = file_.read(buffer_.data(), block_size_, got);
    filled_ = code == 0 ? got : 0;
    buffer_[filled_] = ctrl_z;
    if (code != 0) {
        fail(code, Failure::Item::block);
        return false;  // delivers the end of input; the next read asks again
    }
    bytes_read_ += static_cast<std::int64_t>(got);
    if (progress_ && got > 0 && !progress_->carry_on(bytes_read_, size_))
        throw Cancelled{};
    return got > 0;
}

int InputFile::peek()
{
    if (position_ == filled_ && !fill())
        return end_of_input;
    // Through unsigned char, byte 255 stays 255 instead of becoming -1, which is end_of_input.
    return static_cast<unsigned char>(buffer_[position_]);
}

bool InputFile::copy_line_to(TextSink& output)
{
    while (position_ < filled_ || fill()) {
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + filled_;
        const char* line_feed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        const char* stop = line_feed ? line_feed : end;
        // The position moves on before the writes, so after a failed write this stretch counts as
        // read.
        position_ = static_cast<std::size_t>(stop - buffer_.data());
        // A CR before the LF belongs to the line end, and any other CR is
        // dropped: either way no CR reaches the text.
        for (const char* run = begin; run < stop;) {
            const char* cr = static_cast<const char*>(std::memchr(run, '\r', static_cast<std::size_t>(stop - run)));
            const char* run_end = cr ? cr : stop;
            if (!output.write_text({run, static_cast<std::size_t>(run_end - run)}))
                return false;  // the rest could only be thrown away, maybe forever
            // The text "ab\r\rc" goes out as "ab", an empty piece and "c".
            run = cr ? cr + 1 : stop;
        }
        if (line_feed)
            break;
    }
    return true;
}

void InputFile::skip_line()
{
    while (position_ < filled_ || fill()) {
        const char* const data = buffer_.data();
        const char* p = data + position_;
        while (*p != '\n' && *p != ctrl_z)
            ++p;
        position_ = static_cast<std::size_t>(p - data);
        // A stop before filled_ is a byte of the data. A stop at filled_ is only the sentinel: the
        // line may go on, and the loop loads the next block.
        if (position_ < filled_) {
            if (*p == '\n')
                ++position_;
            return;  // at a Ctrl-Z of the data, which stays unread
        }
    }
}

void InputFile::skip_line_noting_fields()
{
    for (int c = peek(); c != end_of_input && c != '\n' && c != ctrl_z; c = peek()) {
        if (!is_separator(static_cast<char>(c))) {
            // Noted before skip_line() moves on, so that the note gets the number of this line.
            note_skipped_field();
            break;
        }
        ++position_;
    }
    skip_line();
}

bool InputFile::at_end()
{
    int c = peek();
    return c == end_of_input || c == ctrl_z;
}

bool InputFile::skip_separators()
{
    for (;;) {
        const char* const data = buffer_.data();
        const char* p = data + position_;
        // Blanks first: nearly every separator is one.
        for (;;) {
            while (*p == ' ')
                ++p;
            // Ctrl-Z is itself a separator code and needs its own test, or the scan would run past
            // the sentinel.
            if (!is_separator(*p) || *p == ctrl_z)
                break;
            ++p;
        }
        position_ = static_cast<std::size_t>(p - data);
        // Data remains here: either a field begins, or a Ctrl-Z of the data ends the input and
        // stays unread.
        if (position_ < filled_)
            return *p != ctrl_z;
        if (!next_block())
            return false;
    }
}

bool InputFile::next_block() { return fill(); }

std::string_view InputFile::collect_token(char* token, std::size_t limit)
{
    // Most tokens lie within the block and are parsed where they stand;
    // one that runs to the block's end is gathered across blocks.
    const char* const begin = buffer_.data() + position_;
    std::size_t length = 0;
    // The sentinel is a separator too, so this scan ends at filled_ at the latest.
    while (length < limit && !is_separator(begin[length]))
        ++length;
    position_ += length;
    // The returned view points into the buffer and holds only until the next fill().
    if (position_ < filled_ || length == limit)
        return {begin, length};
    // The token touches the block's end, so its start is copied out before peek() can overwrite
    // the buffer. With "12" here and "34 " in the next block, the result is "1234".
    std::memcpy(token, begin, length);
    while (length < limit) {
        int c = peek();
        if (c == end_of_input || c <= separator_limit)
            break;
        token[length++] = static_cast<char>(c);
        ++position_;
    }
    return {token, length};
}

std::int32_t InputFile::read_integer()
{
    // A field missing at the end of input reads as 0 without counting as malformed, which is how a
    // short last geometry gets its zero atoms.
    if (!skip_separators())
        return 0;
    const char* const data = buffer_.data();
    // Length 0 means the field has another shape or touches the block's end. Nothing is consumed
    // then, so the general path starts at the same byte.
    if (const PlainInteger plain = read_plain_integer(data + position_, data + filled_); plain.length != 0) {
        position_ += plain.length;
        return plain.value;
    }
    return read_integer_token();
}

std::int32_t InputFile::read_integer_token()
{
    char token[integer_token_limit];
    IntegerParse parsed = parse_integer(collect_token(token, integer_token_limit));
    if (!parsed.ok)
        fail(platform::code::invalid_numeric_input, Failure::Item::integer);
    // The characters of a malformed token are consumed all the same and the value is 0.
    return parsed.value;
}

double InputFile::read_real()
{
    if (!skip_separators())
        return 0.0;
    const char* const data = buffer_.data();
    if (const PlainReal plain = read_plain_real(data + position_, data + filled_); plain.length != 0) {
        position_ += plain.length;
        return plain.value;
    }
    return read_real_token();
}

double InputFile::read_real_token()
{
    char token[real_token_limit];
    RealParse parsed = parse_real(collect_token(token, real_token_limit));
    switch (parsed.status) {
    case RealParse::Status::ok: break;
    case RealParse::Status::malformed: fail(platform::code::invalid_numeric_input, Failure::Item::real); break;
    // Unlike a malformed field, an overflow leaves by exception and is not recorded in
    // first_failure_.
    case RealParse::Status::overflow: throw platform::Error("Floating point overflow");
    }
    return parsed.value;
}

}  // namespace geometry

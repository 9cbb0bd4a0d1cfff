#include "geometry/text_file.h"

#include "geometry/numbers/integer_field.h"
#include "geometry/io_status.h"
#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/real_writing.h"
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
        const auto n = std::min<std::ptrdiff_t>(end - begin, 255);
        unsigned char line_feeds = 0;
        for (std::ptrdiff_t i = 0; i < n; ++i)
            line_feeds = static_cast<unsigned char>(line_feeds + (begin[i] == '\n'));
        count += line_feeds;
        begin += n;
    }
    return count;
}

// Open, create and close end here: any failure recorded by then, whatever
// set it, is raised once and cleared.
void raise_pending_status()
{
    if (std::int32_t status = status_query())
        throw platform::IoError(status);
}

}  // namespace

TextFile::TextFile(std::size_t block_size)
    : block_size_(std::max<std::size_t>(block_size, 1)), buffer_(block_size_ + 1, ctrl_z)
{
}

TextFile::~TextFile() { release(); }

void TextFile::release() noexcept
{
    if (mode_ == Mode::closed)
        return;
    // A run ended by an error still keeps what it wrote, unless it was
    // writing a replacement; its failures are not reported and must not
    // leak into the status.
    std::int32_t saved = status_query();
    if (mode_ == Mode::writing && !replacing_)
        flush();
    file_.close();
    replacement_.cancel();
    replacing_ = false;
    mode_ = Mode::closed;
    set_status(saved);
}

void TextFile::open_for_reading(std::string_view path, platform::Names names, platform::Fifo fifo)
{
    release();
    start(platform::open_existing(path, platform::Access::read, file_, names, fifo), Mode::reading);
}

void TextFile::create(std::string_view path, platform::Names names)
{
    release();
    start(platform::create_always(path, platform::Access::write, file_, names), Mode::writing);
}

void TextFile::create_replacing(std::string_view path)
{
    release();
    replacing_ = true;
    start(replacement_.begin(path, file_), Mode::writing);
}

void TextFile::open_descriptor(int descriptor)
{
    release();
    start(platform::open_descriptor(descriptor, file_), Mode::writing);
}

void TextFile::start(int open_code, Mode mode)
{
    if (open_code != 0) {
        set_status(open_code);
        replacing_ = false;
    } else {
        mode_ = mode;
    }
    position_ = filled_ = 0;
    buffer_[0] = ctrl_z;
    lines_before_block_ = 0;
    bytes_read_ = 0;
    size_ = mode_ == Mode::reading ? file_.size() : -1;
    first_failure_ = {};
    first_skipped_field_line_ = 0;
    companion_failed_ = false;
    raise_pending_status();
}

void TextFile::close(platform::Replacement* companion)
{
    if (mode_ == Mode::writing)
        flush();
    if (mode_ != Mode::closed) {
        if (int code = file_.close())
            set_status(code);
    }
    companion_failed_ = false;
    if (replacing_ || companion) {
        // The old files go only for whole new ones.
        std::int32_t failure = status_query();
        if (failure == 0)
            failure = first_failure_.code;
        if (failure == 0) {
            // This file first: a kill between the two renames leaves it new,
            // the one the user asked for, beside its companion's old file.
            platform::Replacement* failed = nullptr;
            failure = companion ? platform::Replacement::finish_together(replacement_, *companion, &failed)
                                : replacement_.finish();
            companion_failed_ = companion && failed == companion;
        }
        if (companion)
            companion->cancel();
        replacement_.cancel();
        replacing_ = false;
        set_status(failure);
    }
    mode_ = Mode::closed;
    raise_pending_status();
}

bool TextFile::writes_same_file_as(const platform::File& other) const
{
    return mode_ == Mode::writing && platform::same_file(file_, other);
}

void TextFile::fail(std::int32_t code, Failure::Item item)
{
    set_status(code);
    if (first_failure_.code != 0)
        return;
    first_failure_ = {code, item, 0};
    if (mode_ == Mode::reading) {
        const char* begin = buffer_.data();
        first_failure_.line = lines_before_block_ + count_line_feeds(begin, begin + position_) + 1;
    }
}

std::int64_t TextFile::line_at_position() const
{
    const char* begin = buffer_.data();
    return lines_before_block_ + count_line_feeds(begin, begin + position_) + 1;
}

void TextFile::note_first_skipped_field() { first_skipped_field_line_ = line_at_position(); }

// ---- reading

bool TextFile::fill()
{
    lines_before_block_ += count_line_feeds(buffer_.data(), buffer_.data() + filled_);
    position_ = filled_ = 0;
    buffer_[0] = ctrl_z;
    if (mode_ != Mode::reading)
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

int TextFile::peek()
{
    if (position_ == filled_ && !fill())
        return end_of_input;
    return static_cast<unsigned char>(buffer_[position_]);
}

bool TextFile::copy_line_to(TextSink& output)
{
    while (position_ < filled_ || fill()) {
        const char* begin = buffer_.data() + position_;
        const char* end = buffer_.data() + filled_;
        const char* line_feed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
        const char* stop = line_feed ? line_feed : end;
        position_ = static_cast<std::size_t>(stop - buffer_.data());
        // A CR before the LF belongs to the line end, and any other CR is
        // dropped: either way no CR reaches the text.
        for (const char* run = begin; run < stop;) {
            const char* cr = static_cast<const char*>(std::memchr(run, '\r', static_cast<std::size_t>(stop - run)));
            const char* run_end = cr ? cr : stop;
            if (!output.write_text({run, static_cast<std::size_t>(run_end - run)}))
                return false;  // the rest could only be thrown away, maybe forever
            run = cr ? cr + 1 : stop;
        }
        if (line_feed)
            break;
    }
    return true;
}

void TextFile::skip_line()
{
    while (position_ < filled_ || fill()) {
        const char* const data = buffer_.data();
        const char* p = data + position_;
        while (*p != '\n' && *p != ctrl_z)
            ++p;
        position_ = static_cast<std::size_t>(p - data);
        if (position_ < filled_) {
            if (*p == '\n')
                ++position_;
            return;  // at a Ctrl-Z of the data, which stays unread
        }
    }
}

void TextFile::skip_line_noting_fields()
{
    for (int c = peek(); c != end_of_input && c != '\n' && c != ctrl_z; c = peek()) {
        if (!is_separator(static_cast<char>(c))) {
            note_skipped_field();
            break;
        }
        ++position_;
    }
    skip_line();
}

bool TextFile::at_end()
{
    int c = peek();
    return c == end_of_input || c == ctrl_z;
}

bool TextFile::skip_separators()
{
    for (;;) {
        const char* const data = buffer_.data();
        const char* p = data + position_;
        // Blanks first: nearly every separator is one.
        for (;;) {
            while (*p == ' ')
                ++p;
            if (!is_separator(*p) || *p == ctrl_z)
                break;
            ++p;
        }
        position_ = static_cast<std::size_t>(p - data);
        if (position_ < filled_)
            return *p != ctrl_z;
        if (!next_block())
            return false;
    }
}

bool TextFile::next_block() { return fill(); }

std::string_view TextFile::collect_token(char* token, std::size_t limit)
{
    // Most tokens lie within the block and are parsed where they stand;
    // one that runs to the block's end is gathered across blocks.
    const char* const begin = buffer_.data() + position_;
    std::size_t length = 0;
    while (length < limit && !is_separator(begin[length]))
        ++length;
    position_ += length;
    if (position_ < filled_ || length == limit)
        return {begin, length};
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

std::int32_t TextFile::read_integer()
{
    if (!skip_separators())
        return 0;
    const char* const data = buffer_.data();
    if (const PlainInteger plain = read_plain_integer(data + position_, data + filled_); plain.length != 0) {
        position_ += plain.length;
        return plain.value;
    }
    return read_integer_token();
}

std::int32_t TextFile::read_integer_token()
{
    char token[integer_token_limit];
    IntegerParse parsed = parse_integer(collect_token(token, integer_token_limit));
    if (!parsed.ok)
        fail(platform::code::invalid_numeric_input, Failure::Item::integer);
    return parsed.value;
}

double TextFile::read_real()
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

double TextFile::read_real_token()
{
    char token[real_token_limit];
    RealParse parsed = parse_real(collect_token(token, real_token_limit));
    switch (parsed.status) {
    case RealParse::Status::ok: break;
    case RealParse::Status::malformed: fail(platform::code::invalid_numeric_input, Failure::Item::real); break;
    case RealParse::Status::overflow: throw platform::Error("Floating point overflow");
    }
    return parsed.value;
}

// ---- writing

bool TextFile::flush()
{
    std::size_t written = 0;
    while (written < position_) {
        std::size_t done = 0;
        int code = file_.write(buffer_.data() + written, position_ - written, done);
        if (code == 0 && done == 0)
            code = platform::code::disk_full;  // a device that accepts nothing
        if (code != 0) {
            fail(code, Failure::Item::block);
            position_ = 0;  // the buffered characters are lost
            return false;
        }
        written += done;
    }
    position_ = 0;
    return true;
}

bool TextFile::write_item(std::string_view item)
{
    if (mode_ != Mode::writing)
        return true;
    while (!item.empty()) {
        std::size_t room = block_size_ - position_;
        std::size_t n = std::min(room, item.size());
        std::memcpy(buffer_.data() + position_, item.data(), n);
        position_ += n;
        item.remove_prefix(n);
        if (position_ == block_size_ && !flush())
            return false;  // the rest of the item is dropped
    }
    return true;
}

bool TextFile::write_text(std::string_view text) { return write_item(text); }

void TextFile::write_items(std::string_view text, std::span<const std::uint16_t> item_ends)
{
    if (mode_ != Mode::writing)
        return;
    // Text shorter than the room left fills no block, so nothing is written
    // to the file, nothing can fail, and the items go in as one.
    if (text.size() < block_size_ - position_) {
        std::memcpy(buffer_.data() + position_, text.data(), text.size());
        position_ += text.size();
        return;
    }
    std::size_t begin = 0;
    for (std::size_t end : item_ends) {
        write_item(text.substr(begin, end - begin));
        begin = end;
    }
}

void TextFile::write_integer(std::int32_t value, int width)
{
    write_item(format_integer(value, width).view());
}

void TextFile::write_real(double value, int width, int decimals)
{
    write_item(format_real(value, width, decimals).view());
}

void TextFile::write_line_end() { write_item("\r\n"); }

}  // namespace geometry

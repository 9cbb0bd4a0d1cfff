#include "geometry/output_file.h"

#include "geometry/numbers/integer_field.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstring>

namespace geometry {

void OutputFile::release() noexcept
{
    if (!open_)
        return;
    // A run ended by an error still keeps what it wrote, unless it was
    // writing a replacement; its failures are not reported and must not
    // leak into the status.
    std::int32_t saved = status_->query();
    if (!replacing_)
        flush();
    file_.close();
    replacement_.cancel();
    replacing_ = false;
    open_ = false;
    status_->set(saved);
}

void OutputFile::create(std::string_view path, platform::Names names)
{
    release();
    start(platform::create_always(path, platform::Access::write, file_, names));
}

void OutputFile::create_replacing(std::string_view path)
{
    release();
    replacing_ = true;
    start(replacement_.begin(path, file_));
}

void OutputFile::open_descriptor(int descriptor)
{
    release();
    start(platform::open_descriptor(descriptor, file_));
}

void OutputFile::start(int open_code)
{
    begin(open_code);
    if (open_code != 0)
        replacing_ = false;
    raise_pending_status();
}

void OutputFile::close_file()
{
    if (open_) {
        flush();
        if (int code = file_.close())
            status_->set(code);
    }
    open_ = false;
}

void OutputFile::close()
{
    close_file();
    if (replacing_) {
        // The old file goes only for a whole new one.
        std::int32_t failure = status_->query();
        if (failure == 0)
            failure = first_failure_.code;
        if (failure == 0)
            failure = replacement_.finish();
        replacement_.cancel();
        replacing_ = false;
        status_->set(failure);
    }
    raise_pending_status();
}

platform::Replacement& OutputFile::close_unfinished()
{
    close_file();
    replacing_ = false;
    std::int32_t failure = status_->query();
    if (failure == 0)
        failure = first_failure_.code;
    if (failure != 0) {
        replacement_.cancel();
        throw platform::IoError(failure);
    }
    return replacement_;
}

bool OutputFile::writes_same_file_as(const platform::File& other) const
{
    return open_ && platform::same_file(file_, other);
}


bool OutputFile::flush()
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

bool OutputFile::write_item(std::string_view item)
{
    if (!open_)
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

bool OutputFile::write_text(std::string_view text) { return write_item(text); }

void OutputFile::write_items(std::string_view text, std::span<const std::uint16_t> item_ends)
{
    if (!open_)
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

void OutputFile::write_integer(std::int32_t value, int width)
{
    write_item(format_integer(value, width).view());
}

void OutputFile::write_line_end() { write_item("\r\n"); }

}  // namespace geometry

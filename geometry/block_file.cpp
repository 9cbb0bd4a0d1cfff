/*
 * Keeps the state that reading and writing a file share: begin() resets it for each open, fail()
 * records failures, and raise_pending_status() turns a recorded status into an exception.
 */
#include "geometry/block_file.h"

#include "geometry/numbers/separators.h"
#include "platform/errors.h"

#include <algorithm>

namespace geometry {

BlockFile::BlockFile(IoStatus& status, std::size_t block_size)
    : status_(&status), block_size_(std::max<std::size_t>(block_size, 1)), buffer_(block_size_ + 1, ctrl_z)
{
}

void BlockFile::begin(int open_code)
{
    if (open_code != 0)
        status_->set(open_code);
    open_ = open_code == 0;
    position_ = 0;
    buffer_[0] = ctrl_z;
    first_failure_ = {};
}

void BlockFile::raise_pending_status()
{
    if (std::int32_t status = status_->query())
        throw platform::IoError(status);
}

bool BlockFile::fail(std::int32_t code, Failure::Item item)
{
    status_->set(code);
    if (first_failure_.code != 0)
        return false;
    // The line stays 0 here; InputFile::fail() fills it in when this returns true.
    first_failure_ = {code, item, 0};
    return true;
}

}  // namespace geometry

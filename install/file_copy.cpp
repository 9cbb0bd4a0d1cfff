#include "install/file_copy.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <cstddef>
#include <memory>

namespace install {

namespace {

void close_or_throw(platform::File& file)
{
    if (int code = file.close())
        throw platform::IoError(code);
}

}  // namespace

bool copy_file(const std::string& source, const std::string& destination,
               WindowInterface& window)
{
    using platform::Access;

    // Read access only: a package on a CD or a read-only mount is read as
    // well as any other. The sharing still keeps every writer out meanwhile.
    platform::File from;
    if (int code = platform::open_existing(source, Access::read, from)) {
        const bool missing = code == platform::code::file_not_found || code == platform::code::path_not_found;
        window.information((missing ? "File not found - " : "Cannot read - ") + source);
        return false;
    }
    // Fails with a sharing conflict when the destination is the open source
    // (by any name), so a file is never emptied onto itself.
    platform::File to;
    if (platform::create_always(destination, Access::read_write, to) != 0) {
        window.information("Cannot create - " + destination);
        close_or_throw(from);
        return false;
    }

    // One megabyte on the heap rather than the stack: sanitizer builds and
    // small thread stacks both stay safe, and nothing outlives the call.
    auto block = std::make_unique_for_overwrite<std::byte[]>(copy_block_size);
    std::size_t read_count = 0;
    std::size_t written_count = 0;
    // A short block does not end the loop: only a read of nothing, or a
    // write that takes less than was read.
    do {
        if (int code = from.read(block.get(), copy_block_size, read_count))
            throw platform::IoError(code);
        if (int code = to.write(block.get(), read_count, written_count))
            throw platform::IoError(code);
    } while (read_count != 0 && written_count == read_count);

    close_or_throw(from);
    close_or_throw(to);
    return written_count == read_count;
}

}  // namespace install

/*
 * Opens the picture's file, refusing one that is also the run's input or output, and later writes
 * the finished picture in one call that closes it too. Errors are collected as codes and thrown as
 * platform::IoError.
 */
#include "cli/picture_file.h"

#include "platform/errors.h"

namespace cli {

using geometry::Output;

void PictureFile::open(const Output& picture, const Output& output, const geometry::ConversionRun& run)
{
    int code = 0;
    switch (picture.kind) {
    case Output::Kind::descriptor:
        if (output.kind == Output::Kind::descriptor && output.descriptor == picture.descriptor)
            throw platform::IoError(platform::code::sharing_violation);
        code = platform::open_descriptor(picture.descriptor, file_);
        break;
    case Output::Kind::empty_first:
    case Output::Kind::replace_whole:
        if (output.kind != Output::Kind::descriptor && platform::Replacement::one_file(picture.path, output.path))
            throw platform::IoError(platform::code::sharing_violation);
        code = replacement_.begin(picture.path, file_);
        break;
    }
    // Compares the opened file, so it must follow the opening.
    if (code == 0 && run.writes_same_file_as(file_))
        code = platform::code::sharing_violation;
    if (code != 0) {
        if (file_.is_open())
            file_.close();
        // Comes after the close, so the replacement is given up with no file still open.
        replacement_.cancel();
        throw platform::IoError(code);
    }
}

void PictureFile::write(const std::string& bytes)
{
    std::size_t done = 0;
    int code = file_.write(bytes.data(), bytes.size(), done);
    if (code == 0 && done != bytes.size())
        code = platform::code::disk_full;  // the device took no more
    // Closes even after a failed write, but the first error is the one reported.
    if (int closed = file_.close(); code == 0)
        code = closed;
    if (code != 0)
        throw platform::IoError(code);
}

}  // namespace cli

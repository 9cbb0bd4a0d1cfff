#pragma once
// A file written anew beside the one it replaces, which keeps its contents
// until the new ones are complete. Literal names.
//
//   Replacement replacement;
//   File file;
//   if (int code = replacement.begin("out.geom", file)) ...  // nothing changed
//   ... write, file.close() ...
//   replacement.finish();  // out.geom now holds the new contents, or the old
//
// While a replacement is under way, an interruption (platform/interruptions.h)
// removes the new file before it ends the process. Several replacements may
// be under way at once.

#include "platform/files.h"

#include <string_view>

namespace platform {

class Replacement {
public:
    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();  // cancels what is not finished

    // Refuses `path` as create_always would (32: a file this process reads,
    // another handle holds, that cannot be locked, or a mount point, which
    // no rename can replace; 5: read-only, a folder; 3: no such folder) and
    // changes nothing then. A symlink is followed to the file it names. For
    // a regular file or a new name, `file` is a new empty file in the same
    // folder, for writing and shared for reading only, with the permission
    // bits (and, where allowed, the owner) of the file it replaces, or for a
    // new name the umask's plus the owner's write bit (on Windows: its
    // attributes and access list, or the folder's for a new name); the file
    // it replaces stays held, so no other handle writes it meanwhile.
    // Anything else (a FIFO, a device) is opened as create_always opens it,
    // waiting for a FIFO's reader, and written directly.
    int begin(std::string_view path, File& file);

    // With `file` closed: the new file takes the name in one step (rename;
    // on Windows MoveFileExW with MOVEFILE_REPLACE_EXISTING after releasing
    // the old file). On failure the new file is removed and the old one
    // kept. Nothing to do for a file written directly.
    int finish();

    // finish() for two files as one: both new files take their names, or
    // neither does and both old ones stay (`first` is put back when `second`
    // fails). Interruptions are held meanwhile, so that one is acted on only
    // when both names hold their old files or both their new ones, with no
    // new file left beside them. Where the system cannot exchange two names
    // (Windows, a file system without RENAME_EXCHANGE) the old contents of
    // `first` are gone when `second` fails. Either may be written directly.
    // On failure `failed`, when given, is set to the one that failed.
    static int finish_together(Replacement& first, Replacement& second, Replacement** failed = nullptr) noexcept;

    // Whether `a` and `b`, replaced, would write one file: one file by any
    // spelling (symlinks, hard links), or one new name in one folder.
    static bool one_file(std::string_view a, std::string_view b);

    // Removes the new file; the old one keeps its contents. Close `file`
    // first. (An interruption removes the new file while it is open: on
    // Windows it is opened with FILE_SHARE_DELETE for that.)
    void cancel() noexcept;

private:
    // The system's part (replacement_posix.cpp, replacement_win32.cpp).
    // Checks `path`, holds the file it replaces and says where the new one
    // goes; a file that is not replaced is opened into `direct` instead.
    int examine(std::string_view path, File& direct);
    // Makes temporary_ beside the target: 0, code::already_exists when the
    // name is taken, or another code. From then on an interruption removes it.
    int create_temporary(File& file);
    // Puts temporary_ in the target's place, or removes it.
    int move_into_place() noexcept;
    void remove_temporary() noexcept;
    // In two steps: swap() gives the new file the name and keeps the old one
    // aside under the new file's name (on failure it changes nothing and
    // removes the new file); then keep_new() removes the old one, or
    // keep_old() puts it back and removes the new one.
    int swap();
    void keep_new() noexcept;
    void keep_old() noexcept;
    // What swap() can undo.
    enum class Undo {
        nothing,        // not swapped, or the old file is gone
        swap_back,      // the old file lies at temporary_
        remove_target,  // there was no old file
    };
    // Puts temporary_ in the target's place, keeping an old file at
    // temporary_ where the system can; on failure removes temporary_.
    int exchange_into_place(Undo& undo) noexcept;
    void swap_back() noexcept;  // then the new file lies at temporary_
    void remove_target() noexcept;

    // The folder that both names are in: on POSIX a handle, on Windows a
    // path with its final separator ("" for the current folder).
    File folder_;
    NativeName folder_name_;
    NativeName target_;     // a name in that folder
    NativeName temporary_;  // the new file's name there; "" when none
    File held_;             // the file replaced, when there is one
    Undo undo_ = Undo::nothing;
};

}  // namespace platform

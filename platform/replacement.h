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

#include <string>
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
    // neither does and both old ones stay. `first` takes its name first,
    // its old file kept aside under a temporary name (exchanged with the
    // new one, or where the system cannot exchange two names, given a
    // second name, or moved there, before the new one takes its place);
    // then `second` takes its own; then the old `first` goes, or is put
    // back when `second` fails. What cannot be put back or removed stays
    // under its name and is noted (platform/left_behind.h). Interruptions
    // are held meanwhile, so that one is acted on only when both names
    // hold their old files or both their new ones. Either may be written
    // directly. On failure `failed`, when given, is set to the one that
    // failed.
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
    void forget_on_interruption(const NativeName& name) noexcept;  // no longer removed then
    // Calls on names in the folder: 0 or a Windows code.
    int replaceable() noexcept;  // what stands at the target may be replaced
    void release_old() noexcept;  // the old file is not held while it is renamed
    int rename_over(const NativeName& from, const NativeName& to) noexcept;
    int exchange(const NativeName& a, const NativeName& b) noexcept;  // or no_exchange
    int link(const NativeName& existing, const NativeName& name) noexcept;  // already_exists
    int make_empty(const NativeName& name) noexcept;  // already_exists
    int remove_name(const NativeName& name) noexcept;
    std::string shown(const NativeName& name) const;  // a name in the folder, for a message
    static constexpr int no_exchange = -1;

    // Puts temporary_ in the target's place; on failure it is still there.
    int move_into_place() noexcept;
    // swap() gives the new file the name, keeping an old one at aside_ (on
    // failure the old file keeps its name and the new one goes); then
    // keep_new() removes the old one, or keep_old() puts it back.
    int swap() noexcept;
    int move_aside_and_in() noexcept;
    int link_to_target(const NativeName& name) noexcept;
    void keep_new() noexcept;
    void keep_old() noexcept;
    int new_name(NativeName& name, int (Replacement::*make)(const NativeName&) noexcept) noexcept;
    void note(const NativeName& name, const char* holds, const char* because, int code) const noexcept;
    enum class Undo {
        nothing,        // not swapped
        put_back,       // the old file lies at aside_
        remove_target,  // there was no old file
    };

    // The folder that both names are in: on POSIX a handle, on Windows a
    // path with its final separator ("" for the current folder).
    File folder_;
    NativeName folder_name_;
    NativeName target_;     // a name in that folder
    NativeName temporary_;  // the new file's name there; "" when none
    NativeName aside_;      // the old file's name once swapped
    std::string shown_folder_;  // on POSIX the folder as the user names it, for messages
    File held_;             // the file replaced, when there is one
    bool replacing_ = false;  // an old file stands at the target
    Undo undo_ = Undo::nothing;
};

}  // namespace platform

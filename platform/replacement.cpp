#include "platform/replacement.h"

#include "platform/errors.h"
#include "platform/interruptions.h"
#include "platform/left_behind.h"

#include <random>
#include <utility>

// What a replacement does the same way on every system; the calls beneath
// it are in replacement_posix.cpp and replacement_win32.cpp.

namespace platform {

namespace {

// A new file named after the one it replaces, so that one left behind by a
// killed process tells where it came from: ".out.geom.Xq3vZk". The name is
// cut so that the suffix fits within a name's 255 characters.
NativeName temporary_name(const NativeName& target)
{
    constexpr std::size_t kept_characters = 200;
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);

    NativeName name(1, '.');
    name += target.substr(0, kept_characters);
    name += '.';
    for (int i = 0; i < 6; ++i)
        name += static_cast<NativeName::value_type>(letters[pick(random)]);
    return name;
}

}  // namespace

Replacement::~Replacement() { cancel(); }

int Replacement::begin(std::string_view path, File& file)
{
    cancel();
    if (file.is_open())
        file.close();
    if (path.empty())
        return code::path_not_found;
    if (int code = examine(path, file)) {
        cancel();
        return code;
    }
    if (file.is_open())
        return 0;  // written directly

    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = temporary_name(target_);
        const int code = create_temporary(file);
        if (code == 0)
            return 0;
        temporary_.clear();
        if (code != code::already_exists) {
            cancel();
            return code;
        }
    }
    cancel();
    return code::already_exists;
}

int Replacement::finish()
{
    int code = 0;
    if (!temporary_.empty())
        code = move_into_place();
    cancel();  // a new file that did not take its name goes
    return code;
}

int Replacement::finish_together(Replacement& first, Replacement& second, Replacement** failed) noexcept
{
    InterruptionsHeld held;
    if (int code = first.swap()) {
        second.cancel();
        if (failed)
            *failed = &first;
        return code;
    }
    if (int code = second.finish()) {
        first.keep_old();
        if (failed)
            *failed = &second;
        return code;
    }
    first.keep_new();
    return 0;
}

int Replacement::move_into_place() noexcept
{
    InterruptionsHeld held;
    release_old();
    int code = replaceable();
    if (code == 0)
        code = rename_over(temporary_, target_);
    if (code == 0) {
        forget_on_interruption(temporary_);
        temporary_.clear();
    }
    return code;  // on failure finish() removes the new file
}

int Replacement::swap() noexcept
{
    if (temporary_.empty())
        return 0;  // written directly
    InterruptionsHeld held;
    const bool replacing = replacing_;
    release_old();
    int code = replaceable();
    if (code == 0 && !replacing) {
        code = rename_over(temporary_, target_);
        if (code == 0)
            undo_ = Undo::remove_target;
    } else if (code == 0) {
        code = exchange(temporary_, target_);
        if (code == 0) {
            forget_on_interruption(temporary_);
            aside_ = std::move(temporary_);
            undo_ = Undo::put_back;
        } else if (code == no_exchange) {
            code = move_aside_and_in();
        }
    }
    if (code != 0) {
        cancel();  // the new file goes
        return code;
    }
    // Whatever lies at the new file's name now is no longer ours to remove
    // on an interruption.
    forget_on_interruption(temporary_);
    temporary_.clear();
    return 0;
}

// Without an exchange the old file first gets a second name, or where the
// file system has no links moves to one, so that the new file can take
// its place and the old one can always go back. The moment between the two
// renames of the second way leaves no file at the target's name.
int Replacement::move_aside_and_in() noexcept
{
    NativeName aside;
    int code = new_name(aside, &Replacement::link_to_target);
    if (code == 0) {
        code = rename_over(temporary_, target_);
        if (code != 0) {
            if (int removed = remove_name(aside))
                note(aside, "is a second name of ", "removing it failed", removed);
            return code;
        }
        aside_ = std::move(aside);
        undo_ = Undo::put_back;
        return 0;
    }
    if (code == code::already_exists)
        return code;
    // No second name to be had: the name is made first, so that the move
    // replaces nobody's file.
    if ((code = new_name(aside, &Replacement::make_empty)))
        return code;
    if ((code = rename_over(target_, aside))) {
        remove_name(aside);
        return code;
    }
    if ((code = rename_over(temporary_, target_))) {
        if (int back = rename_over(aside, target_))
            note(aside, "holds the old ", "putting it back failed", back);
        return code;
    }
    aside_ = std::move(aside);
    undo_ = Undo::put_back;
    return 0;
}

int Replacement::link_to_target(const NativeName& name) noexcept { return link(target_, name); }

// A free temporary name made by `make`: 0, code::already_exists when none
// could be had, or `make`'s code.
int Replacement::new_name(NativeName& name, int (Replacement::*make)(const NativeName&) noexcept) noexcept
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            name = temporary_name(target_);
        } catch (...) {
            return code::io_device;
        }
        const int code = (this->*make)(name);
        if (code != code::already_exists)
            return code;
    }
    return code::already_exists;
}

void Replacement::keep_new() noexcept
{
    if (undo_ == Undo::put_back) {
        if (int removed = remove_name(aside_))
            note(aside_, "holds the old ", "removing it failed", removed);
    }
    undo_ = Undo::nothing;
    aside_.clear();
    cancel();  // a new file never swapped in goes
}

void Replacement::keep_old() noexcept
{
    if (undo_ == Undo::put_back) {
        // A plain rename puts it back: the new file at the name goes with it.
        if (int back = rename_over(aside_, target_))
            note(aside_, "holds the old ", "putting it back failed", back);
    } else if (undo_ == Undo::remove_target) {
        if (int removed = remove_name(target_))
            note(target_, "holds the new ", "removing it failed", removed);
    }
    undo_ = Undo::nothing;
    aside_.clear();
    cancel();
}

void Replacement::note(const NativeName& name, const char* holds, const char* because, int code) const noexcept
{
    try {
        note_left_behind({shown(name), holds + shown(target_) + ", left because " + because + ": "
                                           + io_error_message(code)});
    } catch (...) {
        // No memory left for the note.
    }
}

void Replacement::cancel() noexcept
{
    if (undo_ != Undo::nothing) {
        keep_old();
        return;
    }
    if (!temporary_.empty()) {
        InterruptionsHeld held;
        const int removed = remove_name(temporary_);
        forget_on_interruption(temporary_);
        if (removed != 0)
            note(temporary_, "holds the new ", "removing it failed", removed);
    }
    temporary_.clear();
    if (held_.is_open())
        held_.close();
    if (folder_.is_open())
        folder_.close();
    folder_name_.clear();
    shown_folder_.clear();
    target_.clear();
    replacing_ = false;
}

}  // namespace platform

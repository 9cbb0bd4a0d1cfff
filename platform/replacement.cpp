#include "platform/replacement.h"

#include "platform/errors.h"
#include "platform/interruptions.h"

#include <random>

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
    temporary_.clear();
    cancel();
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

int Replacement::swap()
{
    if (temporary_.empty())
        return 0;  // written directly
    const int code = exchange_into_place(undo_);
    if (code != 0 || undo_ != Undo::swap_back)
        temporary_.clear();  // nothing lies there any more
    if (code != 0)
        cancel();
    return code;
}

void Replacement::keep_new() noexcept
{
    if (undo_ == Undo::swap_back) {
        remove_temporary();  // the old contents
        temporary_.clear();
    }
    undo_ = Undo::nothing;
    cancel();  // a new file never swapped in goes
}

void Replacement::keep_old() noexcept
{
    if (undo_ == Undo::swap_back) {
        swap_back();
        remove_temporary();  // the new contents
        temporary_.clear();
    } else if (undo_ == Undo::remove_target) {
        remove_target();
    }
    undo_ = Undo::nothing;
    cancel();
}

void Replacement::cancel() noexcept
{
    if (undo_ != Undo::nothing) {
        keep_old();
        return;
    }
    if (!temporary_.empty())
        remove_temporary();
    temporary_.clear();
    if (held_.is_open())
        held_.close();
    if (folder_.is_open())
        folder_.close();
    folder_name_.clear();
    target_.clear();
}

}  // namespace platform

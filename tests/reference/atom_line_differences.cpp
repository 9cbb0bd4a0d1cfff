/*
 * Reads an atom line once by a shortcut and once by the field-by-field definition, from the same
 * place, and compares what the two reads leave behind. For each atom and shortcut, difference
 * opens the file, steps to the atom, and opens it a second time only if the shortcut takes the
 * line. Both results become text through outcome, so one string comparison covers values, error,
 * status and position, and the same strings make the message.
 */
#include "tests/reference/atom_line_differences.h"

#include "geometry/atom_line.h"
#include "geometry/input_file.h"
#include "geometry/io_status.h"
#include "geometry/written_columns.h"
#include "platform/errors.h"

#include <cstdio>

namespace atom_line_differences {

namespace {

using geometry::AtomLayout;
using geometry::AtomRecord;
using geometry::InputFile;

struct Shortcut {
    const char* name;
    // Returns true when it took the line. On false it must have left the file as it was, since the
    // definition would then read from there.
    bool (*read)(InputFile&, AtomLayout, AtomRecord&);
    bool built;  // one not built takes no line, which is checked all the same
};
const Shortcut shortcuts[] = {
    {"written columns", geometry::read_atom_in_written_columns, geometry::written_columns_built},
    {"one pass", geometry::read_atom_in_one_pass, true},
};

// The file at the start of its atom `index`: after the title line and the
// atoms before it, as the definition reads them. False where one of those
// raises an error.
bool open_at(InputFile& file, const std::string& path, AtomLayout layout, int index)
{
    file.open(path, platform::Names::literal);
    file.skip_line();
    AtomRecord skipped;
    try {
        for (int i = 0; i < index; ++i)
            geometry::read_atom_field_by_field(file, layout, skipped);
    } catch (const platform::Error&) {
        return false;
    }
    // Drops whatever the skipped lines left in the status, so that outcome shows only what the
    // read under test sets.
    file.status().clear();
    return true;
}

// What a read gave: every field's bits, or the error it raised; the
// status; the characters consumed; the line of a field noted in a rest
// thrown away.
std::string outcome(const AtomRecord& atom, const std::string& error, const InputFile& file)
{
    std::string seen = error;
    const auto add = [&](const char* format, auto value) {
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        seen += text;
    };
    // With an error the fields are left out, as a read that failed may have set only some of them.
    // Status and positions are still compared.
    if (error.empty()) {
        add("%d", atom.leading);
        // %a writes a double in hexadecimal without rounding, so neighbouring values give
        // different text and negative zero shows as -0x0p+0.
        for (double coordinate : {atom.x, atom.y, atom.z})
            add(" %a", coordinate);
        for (std::int32_t bond : atom.bonds)
            add(" %d", bond);
        add(" %a", atom.last);
    }
    add(" /%d", file.status().query());
    add(" @%lld", static_cast<long long>(file.consumed()));
    add(" ^%lld", static_cast<long long>(file.first_skipped_field_line()));
    return seen;
}

std::string difference(const std::string& path, AtomLayout layout, std::size_t block, int index,
                       const Shortcut& shortcut, std::set<std::string>* taken)
{
    geometry::IoStatus status;
    InputFile file{status, block};
    // An error in an earlier atom leaves no common starting place, so there is nothing to compare.
    if (!open_at(file, path, layout, index))
        return "";
    // "not taken" fills the error slot to keep the empty record out of the text. The strings
    // before and after then differ only if the status, the characters consumed or the noted line
    // changed.
    const std::string before = outcome({}, "not taken", file);
    AtomRecord atom;
    if (!shortcut.read(file, layout, atom)) {
        const std::string after = outcome({}, "not taken", file);
        return after == before ? "" : "not taken, yet " + after + " from " + before;
    }
    // Recorded before the comparison, so a shortcut that took the line and read it wrongly is
    // listed too.
    if (taken)
        taken->insert(shortcut.name);
    const std::string by_shortcut = outcome(atom, "", file);

    geometry::IoStatus definition_status;
    // The first file has moved past the line, so the definition gets a file and status of its own.
    // The same steps to the atom succeeded above.
    InputFile definition_file{definition_status, block};
    open_at(definition_file, path, layout, index);
    std::string error;
    try {
        // `atom` still holds the shortcut's values. If this read raises an error, outcome ignores
        // them.
        geometry::read_atom_field_by_field(definition_file, layout, atom);
    } catch (const platform::Error& e) {
        error = e.what();
    }
    const std::string by_definition = outcome(atom, error, definition_file);
    if (by_shortcut == by_definition)
        return "";
    return std::string(shortcut.name) + " at atom " + std::to_string(index) + " in blocks of "
           + std::to_string(block) + ": " + by_shortcut + "; by definition " + by_definition;
}

}  // namespace

std::set<std::string> shortcuts_of_this_build()
{
    std::set<std::string> built;
    for (const Shortcut& shortcut : shortcuts)
        if (shortcut.built)
            built.insert(shortcut.name);
    return built;
}

std::string shortcuts_against_definition(const std::string& path, AtomLayout layout, std::size_t block, int atoms,
                                         std::set<std::string>* taken)
{
    std::string found;
    // Each pair starts again from the top of the file, so the work grows with the square of
    // `atoms`.
    for (int index = 0; index < atoms; ++index)
        for (const Shortcut& shortcut : shortcuts)
            found += difference(path, layout, block, index, shortcut, taken);
    return found;
}

}  // namespace atom_line_differences

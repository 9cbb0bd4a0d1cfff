/*
 * Reads and writes one atom line in either layout. Reading tries two shortcuts that look only at
 * the current block, then falls back to reading field by field; a shortcut that refuses a line
 * consumes nothing, so the next reader starts at the same character. Writing formats straight into
 * the output's block when there is room for the longest line, and otherwise builds the line on the
 * stack and hands it over with the end of each item. Both ways of writing go through one template,
 * which keeps their fields and order the same.
 */
#include "geometry/atom_line.h"

#include "geometry/numbers/field_text.h"
#include "geometry/numbers/integer_field.h"
#include "geometry/numbers/real_reading.h"
#include "geometry/numbers/real_writing.h"
#include "geometry/numbers/separators.h"
#include "geometry/written_columns.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

namespace geometry {

namespace {
constexpr int integer_width = 4;
constexpr int real_width = 12;
constexpr int coordinate_decimals = 6;
constexpr int last_real_decimals = 4;

// Each field needs FieldText::capacity characters of room, whatever it
// writes: 12 fields and the line end.
constexpr std::size_t line_room = 13 * FieldText::capacity;

// The fields of one line, each where the one before it ended, written in
// place in the output's block.
class LineInPlace {
public:
    explicit LineInPlace(char* start) : end_(start) {}

    void integer(std::int32_t value) { end_ = format_integer_into<integer_width>(end_, value); }
    template <int Decimals>
    void real(double value)
    {
        end_ = format_real_into<real_width, Decimals>(end_, value);
    }
    void line_end()
    {
        end_[0] = '\r';
        end_[1] = '\n';
        end_ += 2;
    }

    const char* end() const { return end_; }

private:
    char* end_;
};

// The same on the stack, with the end of each field: the items the file
// writes one by one where the line fills its block.
class LineText {
public:
    void integer(std::int32_t value) { end_item(format_integer_into<integer_width>(end_, value)); }
    template <int Decimals>
    void real(double value)
    {
        end_item(format_real_into<real_width, Decimals>(end_, value));
    }
    void line_end()
    {
        end_[0] = '\r';
        end_[1] = '\n';
        end_item(end_ + 2);
    }

    void write_to(OutputFile& file) const
    {
        file.write_items({chars_, static_cast<std::size_t>(end_ - chars_)}, {item_ends_, items_});
    }

private:
    void end_item(char* end)
    {
        end_ = end;
        // Ends are offsets from the start of the line, not item lengths: a plain line at its usual
        // widths gives 4, 16, 28, 40 and, after CR LF, 42.
        item_ends_[items_++] = static_cast<std::uint16_t>(end_ - chars_);
    }

    // A bond table line uses all of them: the leading integer, three coordinates, seven bonds, the
    // last real and the line end. A further field needs this and line_room raised together, since
    // end_item checks no bound.
    static constexpr std::size_t max_items = 13;
    char chars_[line_room];
    // Points into this object's own buffer, so a copied LineText would still write to the
    // original's; put_atom takes it by reference.
    char* end_ = chars_;
    std::uint16_t item_ends_[max_items];
    std::size_t items_ = 0;
};

// The order here must match read_atom_field_by_field. LineInPlace and LineText need only offer the
// same three calls.
template <typename Line>
void put_atom(Line& line, AtomLayout layout, const AtomRecord& atom)
{
    line.integer(atom.leading);
    line.template real<coordinate_decimals>(atom.x);
    line.template real<coordinate_decimals>(atom.y);
    line.template real<coordinate_decimals>(atom.z);
    if (layout == AtomLayout::bond_table) {
        for (std::int32_t bond : atom.bonds)
            line.integer(bond);
        line.template real<last_real_decimals>(atom.last);
    }
    line.line_end();
}

}  // namespace

AtomRecord read_atom(InputFile& file, AtomLayout layout)
{
    AtomRecord atom;
    read_atom(file, layout, atom);
    return atom;
}

void read_atom(InputFile& file, AtomLayout layout, AtomRecord& atom)
{
    // A refused attempt may leave some fields of `atom` overwritten; the next reader assigns the
    // layout's fields anew.
    if (read_atom_in_written_columns(file, layout, atom))
        return;
    if (read_atom_in_one_pass(file, layout, atom))
        return;
    read_atom_field_by_field(file, layout, atom);
}

// Takes the lines the shortcuts leave, such as one that runs past the end of the block. Each read
// moves the file on, so the order of these statements is the order of the fields. In the plain
// layout atom.bonds and atom.last are not assigned here.
void read_atom_field_by_field(InputFile& file, AtomLayout layout, AtomRecord& atom)
{
    atom.leading = file.read_integer();
    atom.x = file.read_real();
    atom.y = file.read_real();
    atom.z = file.read_real();
    if (layout == AtomLayout::bond_table) {
        for (std::int32_t& bond : atom.bonds)
            bond = file.read_integer();
        atom.last = file.read_real();
        file.skip_line();
    } else {
        file.skip_line_noting_fields();
    }
}

bool read_atom_in_written_columns(InputFile& file, AtomLayout layout, AtomRecord& atom)
{
    const std::string_view block = file.unread_in_block();
    const std::size_t length = read_written_columns(block.data(), block.data() + block.size(), layout, atom);
    // A length of 0 means the line was refused, and then this consumes nothing.
    file.consume(length);
    return length != 0;
}

bool read_atom_in_one_pass(InputFile& file, AtomLayout layout, AtomRecord& atom)
{
    const std::string_view block = file.unread_in_block();
    const char* p = block.data();
    const char* const end = p + block.size();
    bool plain = true;
    // The token after the blanks, by one of the one-pass readers.
    const auto field = [&](auto read) {
        while (*p == ' ')
            ++p;
        const auto token = read(p, end);
        // One refused token marks the whole line, and the flag is tested once after the last
        // field. Until then `p` is only a local position, so nothing has to be undone in the file.
        plain = plain && token.length != 0;
        p += token.length;
        return token;
    };
    atom.leading = field(read_plain_integer).value;
    const PlainRealDigits x = field(read_plain_real_digits);
    const PlainRealDigits y = field(read_plain_real_digits);
    const PlainRealDigits z = field(read_plain_real_digits);
    PlainRealDigits last{};
    if (layout == AtomLayout::bond_table) {
        for (std::int32_t& bond : atom.bonds)
            bond = field(read_plain_integer).value;
        last = field(read_plain_real_digits);
    }
    if (!plain)
        return false;
    // No LF here means that the line goes on in a later block, which this reader cannot see.
    const char* const line_feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (!line_feed)
        return false;
    // The rest of the line, nearly always its CR alone: separators up to a
    // field, if one stands there, and no Ctrl-Z in any of it.
    const char* rest = p;
    for (; rest != line_feed && is_separator(*rest); ++rest)
        if (*rest == ctrl_z)
            return false;
    // After the usual CR the loop stops on the LF and this is false; with "   2   1" after z it
    // stops on the '2' and this is true.
    const bool more_fields = rest != line_feed;
    // The loop above looked for Ctrl-Z only up to the first field; this covers the remainder up to
    // the LF.
    if (more_fields && std::memchr(rest, ctrl_z, static_cast<std::size_t>(line_feed - rest)))
        return false;
    // Noted only after the last possible refusal, or a line handed on to read_atom_field_by_field
    // could be noted twice.
    if (more_fields && layout == AtomLayout::plain)
        file.note_skipped_field();
    // Counted from the start of the block, so the blanks, the fields and the LF itself all go at
    // once.
    file.consume(static_cast<std::size_t>(line_feed + 1 - block.data()));
    // The conversions last, one after another, so that their latencies
    // overlap.
    atom.x = plain_real_value(x);
    atom.y = plain_real_value(y);
    atom.z = plain_real_value(z);
    if (layout == AtomLayout::bond_table)
        atom.last = plain_real_value(last);
    return true;
}

double as_written(double coordinate)
{
    const FieldText field = format_real(coordinate, real_width, coordinate_decimals);
    std::string_view text = field.view();
    // For a field of blanks alone the search gives npos; the min turns that into the full length,
    // leaving an empty text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const RealParse read = parse_real(text);  // "+Inf" and "Nan" are no numbers to it
    return read.status == RealParse::Status::ok ? read.value : std::numeric_limits<double>::quiet_NaN();
}

void write_atom(OutputFile& file, AtomLayout layout, const AtomRecord& atom)
{
    // The room asked for is that of the longest possible line, so a block near its end can be
    // refused although this line would have fitted; the stack version then writes the same
    // characters.
    if (char* room = file.room_in_place(line_room)) {
        LineInPlace line(room);
        put_atom(line, layout, atom);
        // The file must be told where the text ended, since a line normally fills only part of the
        // room.
        file.end_in_place(line.end());
        return;
    }
    LineText line;
    put_atom(line, layout, atom);
    line.write_to(file);
}

}  // namespace geometry

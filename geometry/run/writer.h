#pragma once
// The run's writes into its output: the one place that says which bytes
// each of them gives. The run on one thread calls it directly; a writing
// thread replays the run's writes into one, so both write the same bytes.

#include "geometry/atom_layout.h"
#include "geometry/atom_line.h"
#include "geometry/atom_record.h"
#include "geometry/io_status.h"
#include "geometry/output_file.h"
#include "geometry/rotation.h"
#include "geometry/run/first_geometry_observer.h"
#include "geometry/text_sink.h"

#include <cstdint>
#include <string_view>

namespace geometry {

// The two status queries of each geometry.
enum class Query : std::uint8_t { after_count, after_atoms };

class Writer final : public TextSink {
public:
    // `first` may be nullptr: nobody watches.
    Writer(OutputFile& output, Axis axis, AtomLayout layout, FirstGeometryObserver* first)
        : output_(output), axis_(axis), layout_(layout), first_(first)
    {
    }

    // A piece of a title; false when the output failed. The title may
    // never end: end_failed_title() then ends it, and the run ends there.
    bool write_text(std::string_view piece) override
    {
        if (first_ && !first_title_done_)
            first_->title(piece);
        return output_.write_text(piece);
    }
    void end_failed_title();
    void line_end()
    {
        first_title_done_ = true;
        output_.write_line_end();
    }
    void count(std::int32_t atoms);
    void turn_by(const Turn& turn) { turn_ = turn; }
    // Turns the atom where it stands and writes it; throws as rotate()
    // does, with nothing written.
    void atom(AtomRecord& atom)
    {
        if (first_) [[unlikely]]
            return first_atom(atom);
        turn_atom(axis_, turn_, atom);
        write_atom(output_, layout_, atom);
    }
    // Whether a write failed since the last query, as the I/O status of
    // this thread says; clears it.
    bool failed_at(Query query);
    // The output's status, which a writing thread replaces by its own
    // while it writes (OutputFile::report_to).
    IoStatus& status() const noexcept { return output_.status(); }
    void report_to(IoStatus& status) noexcept { output_.report_to(status); }

private:
    void first_atom(AtomRecord& atom);

    OutputFile& output_;
    const Axis axis_;
    const AtomLayout layout_;
    Turn turn_{};
    FirstGeometryObserver* first_;  // nullptr once the first geometry is whole
    bool first_title_done_ = false;
};

}  // namespace geometry

#pragma once
// Where a line copy goes: a file, or the queue of a writing thread.

#include <string_view>

namespace geometry {

class TextSink {
public:
    // False when a write failed, or nothing more would be written.
    virtual bool write_text(std::string_view text) = 0;

protected:
    ~TextSink() = default;
};

}  // namespace geometry

/*
 * Draws one line of progress on a terminal and redraws it in place. The run's calls to carry_on
 * pass through update, which drops those that come too early, to draw, which remembers the length
 * shown so that the next text can cover it.
 */
#include "cli/progress_line.h"

#include "display/byte_count.h"

#include <algorithm>
#include <cmath>

namespace cli {

namespace {

constexpr auto quiet_start = std::chrono::seconds(1);         // short runs stay silent
constexpr auto interval = std::chrono::milliseconds(250);     // four times a second at most

// 0:12, 12:34, 1:02:03; rounded up, so the last second reads 0:01.
std::string duration_text(double seconds)
{
    const auto whole = static_cast<long long>(std::ceil(seconds));
    char text[32];
    if (whole < 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace

// For 50 bytes of 200 after 10 seconds the rate is 5 a second, so the text shows 25% and, with 150
// bytes to go, "0:30 left". A negative size means an unknown one: no percentage and no time left.
std::string progress_text(std::int64_t bytes, std::int64_t size, double seconds)
{
    const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
    std::string text = display::format_bytes(bytes) + "  " + display::format_bytes(std::llround(rate)) + "/s";
    if (size < 0)
        return text;
    // A file that grows while it is read stops at 100%.
    const std::int64_t percent = size == 0 ? 100 : std::min<std::int64_t>(bytes * 100 / size, 100);
    // The percentage is at most 100, so the head is six characters and its end.
    char head[8];
    std::snprintf(head, sizeof head, "%3d%%  ", static_cast<int>(percent));
    text.insert(0, head);
    if (rate > 0)
        text += "  " + duration_text(static_cast<double>(std::max<std::int64_t>(size - bytes, 0)) / rate) + " left";
    return text;
}

ProgressLine::ProgressLine(std::FILE* terminal, Clock::time_point start)
    : terminal_(terminal), start_(start), next_(start + quiet_start)
{
}

bool ProgressLine::carry_on(std::int64_t bytes_read, std::int64_t input_size)
{
    update(bytes_read, input_size, Clock::now());
    return true;
}

void ProgressLine::update(std::int64_t bytes_read, std::int64_t input_size, Clock::time_point now)
{
    if (now < next_)
        return;
    // Counted from now, not from the time that was due, so a late call is not followed by a burst.
    next_ = now + interval;
    draw(progress_text(bytes_read, input_size, std::chrono::duration<double>(now - start_).count()));
}

void ProgressLine::clear()
{
    // Nothing is on the line, so the terminal is left untouched.
    if (shown_ == 0)
        return;
    // Blanks out the text and sets shown_ to 0, so a second clear does nothing; the return below
    // lets the next message start at the left edge.
    draw("");
    std::fputc('\r', terminal_);
    std::fflush(terminal_);
}

// Back to the line's start; blanks cover what a longer text left behind.
void ProgressLine::draw(const std::string& text)
{
    std::fputc('\r', terminal_);
    std::fputs(text.c_str(), terminal_);
    for (std::size_t i = text.size(); i < shown_; ++i)
        std::fputc(' ', terminal_);
    std::fflush(terminal_);
    shown_ = text.size();
}

}  // namespace cli

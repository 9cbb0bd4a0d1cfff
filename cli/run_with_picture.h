#pragma once
// frameturn-cli's run: the conversion, and with --picture the picture of
// its first geometry, drawn as the run goes by it and put in place together
// with the output.

#include "geometry/run/conversion_run.h"
#include "geometry/run/output.h"

#include <optional>

namespace cli {

// Throws as geometry::run() does; a picture that reaches the output is
// refused (32) before anything is written. `picture_concerned`, when
// given, is true while a step on the picture is under way, so after an
// error it says whether the error is the picture's; the run's own steps
// keep `options.concerned`.
geometry::RunResult run_with_picture(const geometry::RunInputs& inputs, const geometry::RunOptions& options,
                                     const std::optional<geometry::Output>& picture,
                                     bool* picture_concerned = nullptr);

}  // namespace cli

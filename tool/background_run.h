#pragma once
// A conversion run started from a window. It works on a thread of its own so
// that the window keeps painting, while the user's input to the window is
// held back as under a modal dialog: nothing else can be used, and no second
// run can start, until it ends. A run that lasts half a second shows a
// progress window with Cancel over the window.

#include "geometry/run/conversion_run.h"

class QWidget;

namespace tool {

// The run's result, RunEnd::cancelled when the user stopped it; an error of
// the run is thrown again on the window's thread.
geometry::RunResult run_in_background(QWidget* window, const geometry::RunInputs& inputs,
                                      geometry::RunOptions options);

}  // namespace tool

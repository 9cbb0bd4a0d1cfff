#pragma once
// Code of the targets themselves (checks, fake files) is no part of what is
// fuzzed: without coverage instrumentation it neither slows the search down
// nor steers it by the shape of what it checks.
#define FUZZ_HARNESS __attribute__((no_sanitize("coverage")))

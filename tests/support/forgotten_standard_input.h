#pragma once
// The standard input forgotten, as a window program forgets it, for the
// life of the object: a test restores what it changes of the process.

#include "platform/files.h"

namespace testing_support {

class ForgottenStandardInput {
public:
    ForgottenStandardInput() { platform::forget_standard_input(); }
    ~ForgottenStandardInput() { platform::remember_standard_input(); }
    ForgottenStandardInput(const ForgottenStandardInput&) = delete;
    ForgottenStandardInput& operator=(const ForgottenStandardInput&) = delete;
};

}  // namespace testing_support

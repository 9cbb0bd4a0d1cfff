#pragma once
// The tool window of either build, for the test programs that drive it: a
// test program is started with the build's name and finds here how to make
// its window and where the design places it.

#include "tool/build.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

#include <memory>
#include <string_view>

namespace testing_support {

struct ToolBuild {
    const char* program;
    QRect designed_frame;  // the window's place and outer size
    tool::BuildTraits traits;
    std::unique_ptr<tool::TForm1> (*make_form)(QWidget* parent);
};

// "frameturn" or "frameturnb"; null for any other name.
inline const ToolBuild* tool_build_named(std::string_view program)
{
    static const ToolBuild builds[] = {
        {"frameturn", QRect(428, 185, 448, 256), tool::frameturn, tool::make_frameturn},
        {"frameturnb", QRect(192, 107, 409, 218), tool::frameturnb, tool::make_frameturnb},
    };
    for (const ToolBuild& build : builds)
        if (program == build.program)
            return &build;
    return nullptr;
}

}  // namespace testing_support

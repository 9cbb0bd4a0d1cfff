#pragma once
// The tool window of either build, for the test programs that drive it: a
// test program is started with the build's name and finds here its window,
// its controls by the design's names and what the build does.

#include "tool/Unit1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

#include <memory>
#include <string_view>

namespace testing_support {

struct ToolForm {
    std::unique_ptr<QWidget> window;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // where the design has it
    const tool::FileDialog* OpenDialog1 = nullptr;
    const tool::FileDialog* SaveDialog1 = nullptr;
};

struct ToolBuild {
    const char* program;
    QRect designed_frame;  // the window's place and outer size
    bool bond_table_only;
    bool reports_count;
    ToolForm (*make_form)();
};

template <class Build>
ToolForm make_tool_form()
{
    auto window = std::make_unique<tool::TForm1<Build>>();
    ToolForm form;
    form.Edit1 = window->Edit1;
    form.RadioButton1 = window->RadioButton1;
    form.RadioButton2 = window->RadioButton2;
    form.RadioButton3 = window->RadioButton3;
    form.Edit2 = window->Edit2;
    form.Button1 = window->Button1;
    form.Button2 = window->Button2;
    if constexpr (!Build::bond_table_only)
        form.CheckBox1 = window->CheckBox1;
    form.OpenDialog1 = &window->OpenDialog1;
    form.SaveDialog1 = &window->SaveDialog1;
    form.window = std::move(window);
    return form;
}

template <class Build>
ToolBuild tool_build(const char* program, QRect designed_frame)
{
    return {program, designed_frame, Build::bond_table_only, Build::reports_count, make_tool_form<Build>};
}

// "frameturn" or "frameturnb"; null for any other name.
inline const ToolBuild* tool_build_named(std::string_view program)
{
    static const ToolBuild builds[] = {tool_build<tool::Frameturn>("frameturn", QRect(428, 185, 448, 256)),
                                       tool_build<tool::Frameturnb>("frameturnb", QRect(192, 107, 409, 218))};
    for (const ToolBuild& build : builds)
        if (program == build.program)
            return &build;
    return nullptr;
}

}  // namespace testing_support

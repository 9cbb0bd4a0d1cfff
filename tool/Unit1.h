#pragma once
// The tool window of frameturn and frameturnb, Form1: its controls hold the
// inputs of a conversion run, and "Save file" starts one. The design's
// controls are members (Edit1, RadioButton1, ... Button2, and CheckBox1
// where the design has it); tool/build.h says how the builds differ.

#include "tool/build.h"
#include "tool/file_dialog.h"

#include <QWidget>

namespace tool {

template <class Build>
class TForm1 : public QWidget, public Build::Design {
public:
    explicit TForm1(QWidget* parent = nullptr);

    FileDialog OpenDialog1;
    FileDialog SaveDialog1;

    void Button1Click();  // "Choose file"
    void Button2Click();  // "Save file"
};

extern template class TForm1<Frameturn>;
extern template class TForm1<Frameturnb>;

}  // namespace tool

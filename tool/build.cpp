/*
 * Both windows come from one template, which pairs a design with its traits, copies the design's
 * control pointers into the form and then sets it up.
 */
#include "tool/build.h"

#include "ui_Unit1.h"
#include "ui_Unit1b.h"

namespace tool {

namespace {

// Runs a design's setupUi on a new window and hands the window its controls.
template <class Design>
std::unique_ptr<TForm1> from_design(BuildTraits traits, QWidget* parent)
{
    auto form = std::make_unique<TForm1>(traits, parent);
    // Only pointers live here; the controls belong to the form's object tree and outlive this
    // local.
    Design design;
    design.setupUi(form.get());
    form->Edit1 = design.Edit1;
    form->RadioButton1 = design.RadioButton1;
    form->RadioButton2 = design.RadioButton2;
    form->RadioButton3 = design.RadioButton3;
    form->Edit2 = design.Edit2;
    form->Button1 = design.Button1;
    form->Button2 = design.Button2;
    // A design lacking this member still compiles, leaving the form's pointer as constructed.
    if constexpr (requires { design.CheckBox1; })
        form->CheckBox1 = design.CheckBox1;
    form->set_up();
    return form;
}

}  // namespace

std::unique_ptr<TForm1> make_frameturn(QWidget* parent)
{
    return from_design<Ui::TForm1>(frameturn, parent);
}

std::unique_ptr<TForm1> make_frameturnb(QWidget* parent)
{
    return from_design<Ui::TForm1b>(frameturnb, parent);
}

}  // namespace tool

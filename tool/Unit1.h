#pragma once
// The tool window of frameturn and frameturnb, Form1: its controls hold the
// inputs of a conversion run, and "Save file" starts one. The controls are
// those of the build's design (Unit1.ui, Unit1b.ui), made by its factory in
// tool/build.h.

#include "tool/file_dialog.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tool {

// What sets a build apart besides its design.
struct BuildTraits {
    bool bond_table_only;  // no check box: always the bond-table layout
    bool reports_count;    // a run ends with "N geometries."
};

class TForm1 : public QWidget {
public:
    TForm1(BuildTraits traits, QWidget* parent = nullptr);

    FileDialog OpenDialog1;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    FileDialog SaveDialog1;
    QCheckBox* CheckBox1 = nullptr;  // null in frameturnb

    // "Choose file": the input file picked in the open dialog goes into the
    // name field.
    void Button1Click();
    // "Save file": asks in the save dialog where the output goes, then turns
    // every geometry of the input about the chosen axis by the angle and
    // writes them there, the progress shown in a window that can stop it;
    // frameturn then says how many geometries were written.
    void Button2Click();

    const bool bond_table_only;
    const bool reports_count;

    // Once the design's setupUi has made the controls and they are set
    // above: the behaviour no design holds.
    void set_up();
};

}  // namespace tool

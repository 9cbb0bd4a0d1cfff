#pragma once
// The tool window: its controls hold the inputs of a conversion run, and
// "Save file" starts one.
//
// One source, two programs. frameturn has the "Bond Table" check box, counts
// the geometries and reports the count; frameturnb, built with FRAMETURNB
// defined, always uses the bond-table layout, reports nothing and has a
// window of its own size and place.

#include <QWidget>

class QCheckBox;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QFileDialog* OpenDialog1;
    QLineEdit* Edit1;  // angle in degrees
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* Edit2;  // input path
    QPushButton* Button1;
    QPushButton* Button2;
    QFileDialog* SaveDialog1;
#ifndef FRAMETURNB
    QCheckBox* CheckBox1;
#endif

    void Button1Click();  // "Choose file"
    void Button2Click();  // "Save file"
};

#pragma once
// Radio buttons and check boxes that answer a click anywhere on the control,
// as Windows' do; Qt's own count only the indicator and the caption, so the
// empty right part of a wide "Rot Z" would not react.

#include <QCheckBox>
#include <QRadioButton>

namespace tool {

class TRadioButton : public QRadioButton {
    Q_OBJECT

public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class TCheckBox : public QCheckBox {
    Q_OBJECT

public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace tool

#include "windowing/internal/message_box.h"

#include "windowing/window_frame.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace windowing {

namespace {

// The longest start of `piece` no wider than `width`, at least one character.
qsizetype fitting_start(const QString& piece, const QFontMetricsF& metrics, qreal width)
{
    qsizetype length = 1;
    while (length < piece.size() && metrics.horizontalAdvance(piece.left(length + 1)) <= width)
        ++length;
    return length;
}

// A word cut after each backslash: "c:\zun95\x" -> "c:\", "zun95\", "x".
QStringList after_backslashes(const QString& word)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = word.indexOf(u'\\'); at >= 0; at = word.indexOf(u'\\', at + 1)) {
        pieces.append(word.mid(start, at + 1 - start));
        start = at + 1;
    }
    if (start < word.size())
        pieces.append(word.mid(start));
    return pieces;
}

}  // namespace

QStringList wrap_lines(const QString& text, const QFont& font, int width)
{
    const QFontMetricsF metrics(font);
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        bool started = false;  // a paragraph's first word may be empty: leading blanks stay
        for (const QString& word : paragraph.split(u' ')) {
            const QString joined = started ? line + u' ' + word : word;
            if (fits(joined)) {
                line = joined;
            } else if (fits(word)) {
                lines.append(line);
                line = word;
            } else {
                // Wider than a line: cut only between folders, and inside a
                // name only where nothing else would do.
                QString rest = started ? line + u' ' : QString();
                for (QString piece : after_backslashes(word)) {
                    if (fits(rest + piece)) {
                        rest += piece;
                        continue;
                    }
                    if (rest.endsWith(u' '))
                        rest.chop(1);  // the blank it breaks at goes
                    if (!rest.isEmpty())
                        lines.append(rest);
                    while (!piece.isEmpty() && !fits(piece)) {
                        const qsizetype length = fitting_start(piece, metrics, width);
                        lines.append(piece.left(length));
                        piece.remove(0, length);
                    }
                    rest = piece;
                }
                line = rest;
            }
            started = true;
        }
        lines.append(line);
    }
    return lines;
}

// Plain text in lines no wider than a limit, broken by wrap_lines. QLabel
// never breaks a word, so a long path would widen the box to the whole
// screen, and Qt's own breaking may cut a path at its drive's colon.
class WrappedText : public QWidget {
public:
    WrappedText(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void set_limit(int limit)
    {
        if (limit == limit_)
            return;
        limit_ = limit;
        setMaximumWidth(limit);
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const int width = std::min(natural_width(), limit_);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const auto lines = static_cast<qreal>(wrap_lines(text_, font(), width).size());
        return static_cast<int>(std::ceil(lines * QFontMetricsF(font()).height()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QFontMetricsF metrics(font());
        const QStringList lines = wrap_lines(text_, font(), width());
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // Beside a taller icon the text stands in the middle, as a label's would.
        qreal y = std::max(0, (height() - heightForWidth(width())) / 2) + metrics.ascent();
        for (const QString& line : lines) {
            painter.drawText(QPointF(0, y), line);
            y += metrics.height();
        }
    }

private:
    int natural_width() const
    {
        qreal widest = 0;
        for (const QString& line : text_.split(u'\n'))
            widest = std::max(widest, QFontMetricsF(font()).horizontalAdvance(line));
        return static_cast<int>(std::ceil(widest));
    }

    QString text_;
    int limit_ = QWIDGETSIZE_MAX;
};

namespace {

// The width a window manager's title bar needs for `title`: the text in a
// bold face, plus room for the icon and three buttons as the common themes
// draw them.
int caption_width(const QString& title, const QFont& font)
{
    QFont bold(font);
    bold.setBold(true);
    constexpr int icon_and_buttons = 120;
    return QFontMetrics(bold).horizontalAdvance(title) + icon_and_buttons;
}

// What the window manager added around the last box.
QMargins last_frame;

// The frame a box will get is known only once the window manager has put it
// into one. Until then the best guess is the last box's frame, or else the
// frame of the program's window.
QMargins expected_frame(const QWidget* owner)
{
    if (!last_frame.isNull() || !owner || !owner->windowHandle())
        return last_frame;
    return owner->windowHandle()->frameMargins();
}

}  // namespace

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text)
    : QMessageBox(icon, title, text, QMessageBox::Ok), text_(new WrappedText(text, this))
{
    text_->setObjectName(QStringLiteral("text"));
    text_->hide();
    // Centred at the show inside the frame it is expected to get, and
    // again inside each other one the window manager is seen to give it.
    new FrameWatch(this, [this](QMargins frame) {
        if (frame.isNull())
            return;
        last_frame = frame;
        if (frame != centred_in_)
            centre(frame);
    });
    setScreen(owner() ? owner()->screen() : QGuiApplication::primaryScreen());
}

QWidget* MessageBox::owner() const
{
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && !qobject_cast<QMessageBox*>(window))
            return window;
    }
    return nullptr;
}

void MessageBox::showEvent(QShowEvent* event)
{
    // The standard label cannot wrap a long word: the text is shown by our
    // own widget in its place (the label keeps the text for text() and copying).
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"), Qt::FindDirectChildrenOnly);
    if (label && layout() && layout()->indexOf(label) >= 0) {
        delete layout()->replaceWidget(label, text_);
        label->hide();
        text_->show();
    }
    QMessageBox::showEvent(event);
    fit();
    // Windows knows a window's frame as soon as the window exists; an X11
    // window manager has not framed it yet.
    const QMargins own = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    centre(own.isNull() ? expected_frame(owner()) : own);
}

bool MessageBox::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // QMessageBox would size itself anew here: the size is ours.
        const bool result = QDialog::event(event);
        if (isVisible())
            fit();
        return result;
    }
    return QMessageBox::event(event);
}

// Run again at every layout request once the box is shown, when it must
// send nothing to the window system unless the size changes (setFixedSize
// and set_limit see to that): Qt would send along the position it believes
// the box has, which may be an older one.
void MessageBox::fit()
{
    text_->set_limit(screen()->geometry().width() / 2);
    QLayout* grid = layout();
    grid->activate();
    const int width = std::max(grid->totalMinimumSize().width(), caption_width(windowTitle(), font()));
    const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height();
    setFixedSize(width, height);
}

// The box itself is placed, inside the frame that will be around it: what
// move() places depends on whether Qt has seen the frame yet.
void MessageBox::centre(const QMargins& frame)
{
    centred_in_ = frame;
    const QRect screen = this->screen()->geometry();
    const QSize outer = minimumSize().grownBy(frame);  // the fixed size
    const QPoint corner(screen.x() + (screen.width() - outer.width()) / 2,
                        screen.y() + (screen.height() - outer.height()) / 2);
    const QRect place(corner + QPoint(frame.left(), frame.top()), minimumSize());
    // Qt sends nothing for the place it believes the box has, and that
    // belief may be the window manager's answer to an older request while
    // a later one, made inside a frame seen half built, is on its way.
    if (geometry() == place)
        setGeometry(place.translated(1, 0));
    setGeometry(place);
}

}  // namespace windowing

/*
 * Shows the chain of folders from the root to the open one, with that folder's direct subfolders
 * beneath, and rebuilds all rows on each move. Opening an entry takes the full path stored in it
 * to set_directory, which reads the disk before it changes any state, then stores the path,
 * refills the tree and signals. The constructor fills the tree directly, so it emits nothing and
 * accepts an unreadable folder. Double-click and Enter run through the windowing guards because
 * set_directory can throw.
 */
#include "installer/directory_list_box.h"

#include "platform/errors.h"
#include "platform/paths.h"
#include "windowing/app.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace installer {

namespace {

// Holds an entry's full path; its visible text is only the last name, not enough to open it.
constexpr int path_role = Qt::UserRole;

// Every row as high as designed, whatever the style and font would make it.
class ItemHeight : public QStyledItemDelegate {
public:
    ItemHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(8);
    setUniformRowHeights(true);
    // The view does not take ownership of a delegate; the parent passed here deletes it.
    setItemDelegate(new ItemHeight(16, this));
    setIconSize(QSize(13, 13));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // A folder that cannot be read still shows its path; the user can go up.
    directory_ = platform::paths::current_directory();
    std::vector<std::string> subfolders;
    platform::paths::subfolders(directory_, subfolders);
    show_folder(directory_, subfolders);

    connect(this, &QTreeWidget::itemDoubleClicked, this,
            windowing::guarded([this](QTreeWidgetItem* item, int) { open(item); }));
}

void DirectoryListBox::set_directory(const std::string& path)
{
    std::vector<std::string> subfolders;
    if (int code = platform::paths::subfolders(path, subfolders))
        throw platform::IoError(code);
    directory_ = path;
    show_folder(path, subfolders);
    emit changed();
}

void DirectoryListBox::set_drive(char letter)
{
    // The cast keeps tolower within its valid range where char is signed. With c:\zun95 open, 'C'
    // becomes 'c' and returns, so the open folder is kept.
    if (platform::paths::drive_letter(directory_) == std::tolower(static_cast<unsigned char>(letter)))
        return;
    set_directory(platform::paths::drive_current_directory(letter));
}

void DirectoryListBox::open(QTreeWidgetItem* item)
{
    // Null when Enter is pressed with no current entry. The path is copied out first, since
    // show_folder deletes this item.
    if (item)
        set_directory(item->data(0, path_role).toString().toStdString());
}

void DirectoryListBox::show_folder(const std::string& path, const std::vector<std::string>& subfolders)
{
    clear();
    const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent = nullptr;
    for (const std::string& step : platform::paths::steps_from_root(path)) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, QString::fromStdString(platform::paths::last_name(step)));
        item->setData(0, path_role, QString::fromStdString(step));
        item->setIcon(0, open_icon);
        parent = item;
    }
    for (const std::string& name : subfolders) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, QString::fromStdString(name));
        item->setData(0, path_role, QString::fromStdString(platform::paths::join(path, name)));
        item->setIcon(0, closed_icon);
    }
    expandAll();
    // After the first loop parent is the last step, the open folder itself, which
    // scroll_to_open_folder then centres.
    setCurrentItem(parent);
    scroll_to_open_folder();
}

// The open folder in the middle: where it lies above, what it holds below.
void DirectoryListBox::scroll_to_open_folder()
{
    if (currentItem())
        scrollToItem(currentItem(), QAbstractItemView::PositionAtCenter);
}

// A list that was hidden when it was filled has not scrolled yet.
void DirectoryListBox::showEvent(QShowEvent* event)
{
    QTreeWidget::showEvent(event);
    scroll_to_open_folder();
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        windowing::run_guarded([this] { open(currentItem()); });
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DirectoryListBox::mousePressEvent(QMouseEvent* event)
{
    emit mouse_down();
    QTreeWidget::mousePressEvent(event);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double-click here instead of to mousePressEvent. The base
    // call then emits itemDoubleClicked, which opens the entry.
    emit mouse_down();
    QTreeWidget::mouseDoubleClickEvent(event);
}

}  // namespace installer

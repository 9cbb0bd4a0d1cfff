#pragma once
// The folders of one drive as a tree: the path from the drive root down to
// the open folder, then the open folder's subfolders. Double-click or Enter
// opens an entry.
//
//   open c:\zun95\xyz  ->  c:\      (drive root)
//                            zun95
//                              xyz    (open, current entry)
//                                data (subfolder)

#include <QTreeWidget>

#include <string>

namespace installer {

class DirectoryListBox : public QTreeWidget {
    Q_OBJECT
public:
    // Opens the process's current directory.
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // The open folder in DOS form ("c:\zun95", a root as "c:\").
    const std::string& directory() const { return directory_; }
    // Opens a folder and signals changed(). Throws platform::IoError with the
    // system's code when it cannot be read; the list is then left as it was.
    void set_directory(const std::string& path);

    // The same letter, in either case, does nothing. Another letter opens
    // that drive's current directory (the process's own when it lies on that
    // drive, else the root); a failure throws as set_directory does.
    void set_drive(char letter);

signals:
    void changed();
    // A mouse button went down over the list (before any click or opening).
    void mouse_down();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void open(QTreeWidgetItem* item);
    void show_folder(const std::string& path, const std::vector<std::string>& subfolders);
    void scroll_to_open_folder();

    std::string directory_;
};

}  // namespace installer

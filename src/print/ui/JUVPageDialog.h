#pragma once
// The page set-up window "Printer Page": the printer's page at one third of its size with
// the four margin lines, which the user drags; portrait or landscape; default margins; and
// the print margin reduction. Shown modeless. Closing after a change stores the margins.
#include "print/PageSetup.h"
#include <QDialog>
#include <QWidget>
#include <memory>

class QAction;

namespace vemo {

struct App;
class PrintDevice;

// The drawing of the page: picture units are twips of the picture.
class PagePictureWidget : public QWidget {
    Q_OBJECT
public:
    PagePictureWidget(PagePicture& picture, QWidget* parent = nullptr);
    // Picture units per screen pixel.
    double unitsPerPixel() const;
    // Fits the widget to the picture's size.
    void fitToPicture();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    PagePicture& picture_;
};

class JUVPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit JUVPageDialog(App& app, QWidget* parent = nullptr);
    ~JUVPageDialog() override;

    const PagePicture& picture() const { return picture_; }
    PagePictureWidget* pictureWidget() const { return widget_; }

    // Sizes the window to the page and places the four lines.
    void ShowPage();

    // The menu commands.
    void setOrientation(int orient);
    void defaultMargins();
    void adjustBottomMargin();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void printerFailed(bool atOpening);
    void unexpected(const QString& description);

    App& app_;
    std::unique_ptr<PrintDevice> dev_;
    PagePicture picture_;
    PagePictureWidget* widget_ = nullptr;
    bool failed_ = false;      // met the printer failure
    bool activated_ = false;
};

} // namespace vemo

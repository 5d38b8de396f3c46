#pragma once
// A label that shows a path whole, however long, and never wider than its layout gives it: where
// one line has not the room, the path goes on to more, broken after a folder separator where it
// can be and anywhere where it must (a folder whose name alone is wider than the line). So a long
// folder neither widens its window past the main window or the screen, nor loses the file name
// at its end. Its text is the path as set; "Copy" in its context menu copies it.
#include <QLabel>
#include <QStringList>

namespace vemo {

class PathLabel : public QLabel {
public:
    explicit PathLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The lines the text takes within `width` pixels of text.
    QStringList lines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int marginsWidth() const;
    int marginsHeight() const;
};

} // namespace vemo

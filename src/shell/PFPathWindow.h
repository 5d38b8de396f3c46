#pragma once
// The folder-locations window: the program, data, market-values, backup and charting
// folders, typed or picked; SAVE makes them current and writes them.
#include <QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace vemo {

struct App;

class PFPathWindow : public QWidget {
    Q_OBJECT
public:
    explicit PFPathWindow(App& app, QWidget* parent = nullptr);
    ~PFPathWindow() override;

    QLineEdit* Text1[5] = {};
    QToolButton* Picture1[4] = {};
    QPushButton* Command1 = nullptr;  // SAVE
    QPushButton* Command2 = nullptr;  // CLOSE

public slots:
    void Text1_LostFocus(int index);
    void Picture1_Click(int index);
    void Command1_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPath(int index, const QString& path);
    void fitBoxes();  // boxes wide enough for the paths, within the child area
    App& app_;
};

} // namespace vemo

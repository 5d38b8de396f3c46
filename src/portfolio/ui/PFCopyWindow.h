#pragma once
// Create Duplicate Portfolio: copies the selected portfolio with its files into a free slot.
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace vemo {

struct App;

class PFCopy : public QWidget {
    Q_OBJECT
public:
    PFCopy(App& app, QWidget* parent = nullptr);

    void List1_Click(int index);
    void Command1_Click();  // Duplicate
    void Command2_Click();  // Close

private:
    App& app_;
    QListWidget* List1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command1;
    QPushButton* Command2;
};

} // namespace vemo

#pragma once
// Combine Portfolios: the portfolios to combine picked from the list of named portfolios, then
// the destination, then the combine.
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vemo {

struct App;

// The window keeps its form's name.
class combine : public QWidget {
    Q_OBJECT
public:
    explicit combine(App& app, QWidget* parent = nullptr);

    void List1_Click(QListWidgetItem* item);
    void List2_Click(QListWidgetItem* item);
    void Command1_Click();  // Combine as selected
    void Command2_Click();  // Cancel
    void Command3_Click();  // COMBINE TO
    void Command4_Click();  // Reset
    // Each activation: back to collecting; a destination chosen stays chosen.
    void Form_Activate();

    int destination() const { return dest_; }
    bool choosingDestination() const { return choosing_; }

    QLabel* Label1;
    QLabel* Label6;  // the destination's name
    QLabel* Label7;  // the destination's number, two digits
    QListWidget* List1;
    QListWidget* List2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void load();
    void updateButtons();

    App& app_;
    int dest_ = 0;
    bool choosing_ = false;
    bool placed_ = false;
};

} // namespace vemo

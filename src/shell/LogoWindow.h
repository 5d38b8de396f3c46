#pragma once
// The splash window and the start of the program: the single-copy check, the settings
// loader with the login, then the splash window, whose one-shot timer hands over to the
// main window 3000 ms later (at once after a message of the start).
#include <QWidget>
#include <functional>

class QTimer;

namespace vemo {

struct App;
class SingleInstance;

// What the start-up timer does: show the main window, and when `withPortfolioList` (the
// program folder is known) load and show the portfolio list.
using StartMain = std::function<void(bool withPortfolioList)>;

class LogoWindow : public QWidget {
    Q_OBJECT
public:
    LogoWindow(App& app, StartMain start, QWidget* parent = nullptr);

    QTimer* Timer2 = nullptr;

public slots:
    void Timer2_Timer();

private:
    App& app_;
    StartMain start_;
};

// The start of the program. Returns false when it must end at once: another copy is
// running on the same data folder ("You already have this application running."), the lock
// cannot be made in the data folder (said so, with the folder), the login was refused or
// closed, or the settings folder cannot be used. On true the splash window is shown and
// `start` runs from its timer; when the start showed the user something to answer (a change
// finished or undone, a folder that could not be made), no splash: `start` has run already.
// `single` must live as long as the program runs.
bool RunStartup(App& app, SingleInstance& single, const QString& commandLine, StartMain start);

} // namespace vemo

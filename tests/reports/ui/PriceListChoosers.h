#pragma once
// Answers the period-report window's two price-list choosers in turn.
#include "marketvalues/ui/MVSelDialog.h"
#include "support/GridTyping.h"
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <deque>

namespace vemo::test {

// Answers the price-list choosers in turn: a list's caption to select it, "Close" to close.
struct Choosers {
    QStringList prompts;
    QList<QColor> colours;
    void answer(std::deque<QString> picks)
    {
        if (picks.empty())
            return;
        onNextDialog<MVSel>([this, picks](MVSel& d) mutable {
            const QString pick = picks.front();
            picks.pop_front();
            prompts << d.Label1->text();
            colours << d.Label1->palette().color(QPalette::WindowText);
            answer(picks);
            if (pick == "Close") {
                d.Command2->click();
                return;
            }
            for (int i = 0; i < d.List2->count(); ++i)
                if (d.List2->item(i)->text().trimmed() == pick)
                    d.List2->setCurrentRow(i);
            d.Command1->click();
        });
    }
};

} // namespace vemo::test

#pragma once
// The portfolio the performance and income windows are tested on, and the answers to the
// two price-list choosers of the performance report.
#include "marketvalues/ui/MVSelDialog.h"
#include "portfolio/Records.h"
#include "support/GridTyping.h"
#include "support/LedgerFixtures.h"
#include "support/RecordFixtures.h"
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <deque>

namespace vemo::test {

// Picks the price lists in turn in the choosers the window opens.
inline void choose(std::deque<QString> picks)
{
    if (picks.empty())
        return;
    onNextDialog<MVSel>([picks](MVSel& d) mutable {
        const QString pick = picks.front();
        picks.pop_front();
        choose(picks);
        for (int i = 0; i < d.List2->count(); ++i)
            if (d.List2->item(i)->text().trimmed() == pick)
                d.List2->setCurrentRow(i);
        d.Command1->click();
    });
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Portfolio `pf`: AAA held throughout, BBB bought in the period, CCC held; a dividend of AAA
// in the period and one of CCC after it, a deposit's interest; the price lists of 1/7/03 and
// 31/3/04.
inline void writePortfolio(const QString& data, const QString& values, const QString& pf)
{
    using namespace vemo::testing;
    const QString stem = data + "DORI" + pf;
    writeFile(stem + ".EQY", recordBytes(std::vector<EqyRecord>{
                                 eqyRow("AAA", "20020101", "B", 1000, 1000, 4000),
                                 eqyRow("BBB", "20031101", "B", 500, 500, 5000),
                                 eqyRow("CCC", "20020101", "B", 1000, 1000, 4500),
                             }));
    writeFile(stem + ".DIV", recordBytes(std::vector<DivRecord>{dividend("AAA", "20030815", 70, 0),
                                                                dividend("CCC", "20031015", 40, 0)}));
    writeFile(stem + ".DEP", recordBytes(std::vector<DepRecord>{dep("TD1", "20030901", "I", "", 0, 25)}));
    writeFile(values + "01JUL03.mv", "AAA,5\r\nCCC,5\r\n");
    writeFile(values + "31MAR04.mv", "AAA,6\r\nBBB,12\r\nCCC,4\r\n");
}

} // namespace vemo::test

#pragma once
// A data folder of portfolios with a price-list folder beside it, for the utilities' tests.
#include "core/CommitJournal.h"
#include "support/PortfolioFixture.h"
#include "support/Timeless.h"
#include <QDir>
#include <QFileInfo>
#include <QMap>

class UtilityFixture : public PortfolioFixture {
protected:
    QString valuesPath;

    UtilityFixture()
    {
        QDir(dir.path()).mkpath(QStringLiteral("pfvals"));
        valuesPath = dir.path() + QStringLiteral("/pfvals/");
        app.settings.ValuesPath = valuesPath;
    }

    void writeList(const QString& name, const QByteArray& bytes) const
    {
        QFile f(valuesPath + name);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray readList(const QString& name) const
    {
        QFile f(valuesPath + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every file under the data folder (the price lists as "pfvals/name"), hidden ones too (not
    // the data folder's mark, made by its first change that reaches the price lists), with its
    // bytes: what a change that failed must leave exactly as it was (timeless).
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> out;
        for (const QString& sub : {QString(), QStringLiteral("pfvals/")}) {
            QDir d(dir.path() + QLatin1Char('/') + sub);
            for (const QString& name : d.entryList(QDir::Files | QDir::Hidden)) {
                if (name == vemo::files::FolderMarkName)
                    continue;
                QFile f(d.filePath(name));
                f.open(QIODevice::ReadOnly);
                out[sub + name] = timeless(name, f.readAll());
            }
        }
        return out;
    }


    static vemo::EqyRecord sale(const QString& code, const QString& date, const QString& buyDate, int seq,
                                int units)
    {
        vemo::EqyRecord r;
        r.Code = code;
        r.TranDate = date;
        r.TranType = QStringLiteral("S");
        r.BuyDate = buyDate;
        r.SeqNo = std::int16_t(seq);
        r.Units = vemo::Money::fromInt(units);
        return r;
    }
    static vemo::EqyRecord parcel(const QString& code, const QString& date, int seq, int units)
    {
        vemo::EqyRecord r = buy(code, date, units);
        r.SeqNo = std::int16_t(seq);
        return r;
    }
};

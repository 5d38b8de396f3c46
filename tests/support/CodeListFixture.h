/*
 * Puts code-list files on disk for a test and reads them back as records. The constructor points
 * the app's SysPath at the sys folder, where the classes file and the master files are written,
 * while the ASX and miscellaneous code files go through the inherited path(). The static builders
 * only make values in memory; nothing reaches the disk until a write method is given them.
 */
#pragma once
// A data folder and a program folder for the code-list tests, with builders of the code
// lists, the classes file and master lists prepared with the system's substitution.
#include "reflists/CodeLists.h"
#include "reflists/MasterList.h"
#include "core/Sheet.h"
#include "portfolio/Records.h"
#include "portfolio/Sorts.h"
#include "support/PortfolioFixture.h"

class CodeListFixture : public PortfolioFixture {
protected:
    TestFolder sys;

    CodeListFixture() { app.settings.SysPath = sys.path() + QStringLiteral("/"); }

    // A code list grid of the given rows.
    static vemo::Sheet codeSheet(vemo::CodeListKind kind, const QList<QStringList>& rows)
    {
        // The grid is set up for its kind first, then sized and filled. Sheet cells count from 1
        // and the lists from 0, so rows[0][0] lands in cell (1, 1); a short row leaves its
        // remaining cells as the setup made them.
        vemo::Sheet s;
        vemo::SetUpCodeSheet(s, kind);
        s.setMaxRow(int(rows.size()));
        for (int r = 1; r <= rows.size(); ++r)
            for (int c = 1; c <= rows[r - 1].size(); ++c)
                s.setText(r, c, rows[r - 1][c - 1]);
        return s;
    }

    static vemo::AsxRecord asx(const QString& code, const QString& name, const QString& cls = QStringLiteral("000"))
    {
        vemo::AsxRecord r;
        r.Code = code;
        r.SecName = name;
        r.IndClass = cls;
        return r;
    }
    static vemo::MiscRecord misc(const QString& code, const QString& name)
    {
        vemo::MiscRecord r;
        r.Code = code;
        r.SecName = name;
        return r;
    }
    void writeAsx(const std::vector<vemo::AsxRecord>& recs) { vemo::testing::writeRecords(path(vemo::AsxCodesFile), recs); }
    void writeMisc(const std::vector<vemo::MiscRecord>& recs) { vemo::testing::writeRecords(path(vemo::MiscCodesFile), recs); }
    std::vector<vemo::AsxRecord> readAsx() const { return vemo::testing::readRecords<vemo::AsxRecord>(path(vemo::AsxCodesFile)); }
    std::vector<vemo::MiscRecord> readMisc() const { return vemo::testing::readRecords<vemo::MiscRecord>(path(vemo::MiscCodesFile)); }

    // IndClass.dat of the program folder, lines joined with CR LF.
    void writeClasses(const QStringList& lines) const
    {
        // The last line gets its CR LF too, so an empty list still writes one line end.
        sys.write(QStringLiteral("IndClass.dat"), (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    // One master record: the code plain, positions 7 to 62 through the substitution.
    static QByteArray masterRecord(const char* code, const char* cls, const char* name,
                                   const char* v7 = "A", const char* v8 = "B1", const char* v47 = "")
    {
        // Each field is padded or cut to its width, 6 + 1 + 2 + 3 + 34 + 15 + 1 = 62 bytes, so a
        // long name cannot shift what follows. v7, v8 and v47 are named for the positions where
        // they start.
        QByteArray plain = QByteArray(code).leftJustified(6, ' ', true) + QByteArray(v7).leftJustified(1, ' ', true)
                         + QByteArray(v8).leftJustified(2, ' ', true) + QByteArray(cls).leftJustified(3, ' ', true)
                         + QByteArray(name).leftJustified(34, ' ', true) + QByteArray(v47).leftJustified(15, ' ', true)
                         + QByteArray(" ");
        // Index 6 is position 7. The uchar step keeps bytes above 127 from turning negative when
        // widened.
        for (int i = 6; i < plain.size(); ++i)
            plain[i] = char(vemo::ScrambleChar(std::int16_t(uchar(plain[i]))));
        return plain;
    }
    void writeMaster(const QList<QByteArray>& records, const QByteArray& index) const
    {
        QByteArray all;
        for (const QByteArray& r : records)
            all += r;
        sys.write(vemo::MasterListFile, all);
        // A null index writes no index file; an empty but non-null one writes an empty file.
        if (!index.isNull())
            sys.write(vemo::MasterIndexFile, index);
    }
};

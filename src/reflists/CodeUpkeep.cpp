#include "core/DataFileKinds.h"
#include "reflists/CodeUpkeep.h"
#include "reflists/CodeLists.h"
#include "portfolio/RecordFile.h"
#include "portfolio/CodesHeld.h"
#include "portfolio/Sorts.h"
#include "core/App.h"
#include "core/FileHelpers.h"
#include "core/LinksAwayQuestion.h"
#include "core/ListMessage.h"
#include "core/Sheet.h"
#include "core/ShellServices.h"
#include <vector>

namespace vemo {

static_assert(DataFileLength::AsxDat == AsxDatRecord::Length);

QByteArray AsxDatRecord::encode() const { return reccodec::encode(*this); }
AsxDatRecord AsxDatRecord::decode(QByteArrayView bytes) { return reccodec::decode<AsxDatRecord>(bytes); }

namespace {

QString codeKey(const QString& code) { return UpperCode(code.trimmed()); }

const QString NoStocks = QStringLiteral("There are no stocks in your portfolios");

// The codes every portfolio uses (shares, dividends, options, whatever the holdings); nullopt
// after a failure, which is reported, or when there are none, which is told.
std::optional<QStringList> usedCodes(App& app)
{
    const CodeListResult built = BuildPortfolioCodeList(app, -1, -1, 0);
    if (built.error) {
        // A partial list would drop codes that are in use.
        if (app.prompter)
            ShowFileError(*app.prompter, built.error);
        return std::nullopt;
    }
    // So would a file behind a link into a folder that is away, taken for one without codes.
    if (!built.leftOut.empty()) {
        if (app.prompter)
            ShowListMessage(*app.prompter,
                            LeftOutRefusal(QStringLiteral("The codes in use cannot all be known: "), built.leftOut,
                                           QStringLiteral("\nNothing has been changed; ") + OnceBack(built.leftOut)
                                               + QStringLiteral(", do this again.")),
                            QString(), MsgButtons::Ok, MsgIcon::Exclamation);
        return std::nullopt;
    }
    // And a file lost outside the program and written since: the codes only its earlier entries
    // held are not in it.
    if (!built.writtenSince.empty()) {
        if (app.prompter) {
            ListMessage m = CodesLeftOutNote({}, built.writtenSince);
            m.text.prepend(QStringLiteral("The codes in use cannot all be known. Nothing has been changed.\n\n"));
            ShowListMessage(*app.prompter, m, QString(), MsgButtons::Ok, MsgIcon::Exclamation);
        }
        return std::nullopt;
    }
    QStringList codes;
    for (const CodeHeld& h : built.codes)
        if (!h.code.trimmed().isEmpty())
            codes << h.code.trimmed();
    if (codes.isEmpty()) {
        if (app.prompter)
            app.prompter->message(NoStocks, QString());
        return std::nullopt;
    }
    return codes;
}

} // namespace

FileError ReadAsxDatNames(const QString& dataPath, const QSet<QString>& wanted,
                          QHash<QString, QString>& names)
{
    names.clear();
    if (wanted.isEmpty())
        return {};
    const RecordFile<AsxDatRecord> file(dataFile(dataPath, AsxDatFile));
    return file.forEach([&](const AsxDatRecord& r, qint64) {
        const QString code = codeKey(r.Code.toString());
        if (wanted.contains(code) && !names.contains(code))
            names.insert(code, r.SecName.trimmed());
        return names.size() < wanted.size();
    });
}

int AddUsedCodes(Sheet& s, const QStringList& used, const QHash<QString, QString>& names)
{
    QSet<QString> listed;
    listed.reserve(s.maxRow());
    for (int r = 1; r <= s.maxRow(); ++r)
        listed.insert(codeKey(s.textRC(r, 1)));
    int firstNew = 0;
    for (const QString& c : used) {
        const QString code = codeKey(c);
        if (code.isEmpty() || listed.contains(code))
            continue;
        listed.insert(code);
        const int r = s.maxRow() + 1;
        s.setMaxRow(r);
        s.setText(r, 1, code);
        if (const auto it = names.constFind(code); it != names.constEnd())
            s.setText(r, 2, *it);
        if (!firstNew)
            firstNew = r;
    }
    return firstNew;
}

void KeepUsedCodes(Sheet& s, const QStringList& used)
{
    QSet<QString> usedSet;
    usedSet.reserve(used.size());
    for (const QString& c : used)
        usedSet.insert(codeKey(c));
    struct Row {
        QString code, name, cls;
    };
    std::vector<Row> kept;
    kept.reserve(size_t(s.maxRow()));
    for (int r = 1; r <= s.maxRow(); ++r) {
        const QString code = codeKey(s.textRC(r, 1));
        if (usedSet.contains(code))
            kept.push_back({code, s.textRC(r, 2).trimmed(), s.textRC(r, 3)});
    }
    s.clearContents();
    s.setMaxRow(int(kept.size()));
    for (int r = 1; r <= int(kept.size()); ++r) {
        const Row& row = kept[size_t(r - 1)];
        s.setText(r, 1, row.code);
        s.setText(r, 2, row.name);
        s.setText(r, 3, row.cls);
    }
    AddUsedCodes(s, used, {});
}

bool AddPortfolioCodesNotInList(App& app, Sheet& s)
{
    if (app.prompter
        && !app.prompter->askYesNo(QStringLiteral("This procedure will add any codes in portfolios but not in ASX list.\r\n"
                                                  "Do you want to continue ?"),
                                   QStringLiteral("Add Codes")))
        return false;
    BusyPointer busy(app.shell);
    if (app.shell)
        app.shell->setStatusPanel(QStringLiteral("Checking Portfolios - Wait"));
    bool changed = false;
    if (const auto used = usedCodes(app)) {
        const int before = s.maxRow();
        const int firstNew = AddUsedCodes(s, *used, {});
        changed = true;
        if (firstNew) {
            QSet<QString> added;
            for (int r = firstNew; r <= s.maxRow(); ++r)
                added.insert(s.textRC(r, 1));
            QHash<QString, QString> names;
            const FileError e = ReadAsxDatNames(app.settings.DataPath, added, names);
            if (e && app.prompter)
                ShowFileError(*app.prompter, e);
            for (int r = firstNew; r <= s.maxRow(); ++r)
                s.setText(r, 2, names.value(s.textRC(r, 1)));
        }
        StyleCodeRows(s, CodeListKind::Asx, before + 1, s.maxRow());
    }
    if (app.shell)
        app.shell->setStatusPanel(app.pf.PFName);
    return changed;
}

bool RemoveCodesNotInPortfolios(App& app, Sheet& s)
{
    BusyPointer busy(app.shell);
    // Every unused code goes with its name and class, unseen, in one step: Enter keeps them.
    if (app.prompter
        && !app.prompter->askToDiscard(
            QStringLiteral("This procedure will remove ASX codes in this list that are not used by any portfolio \r\n"
                           "and add any codes in portfolios but not in ASX list. \r\n"
                           "Do you want to continue ?"),
            QStringLiteral("Remove Codes")))
        return false;
    const auto used = usedCodes(app);
    if (!used)
        return false;
    KeepUsedCodes(s, *used);
    if (s.maxRow() == 0)
        s.setMaxRow(1);
    StyleCodeRows(s, CodeListKind::Asx, 1, s.maxRow());
    return true;
}

} // namespace vemo

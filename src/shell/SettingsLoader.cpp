#include "shell/SettingsLoader.h"
#include "core/FileHelpers.h"
#include "core/FileIO.h"
#include "print/PrinterFonts.h"
#include "print/ui/Printer.h"
#include "core/App.h"
#include "core/FinancialYear.h"
#include "shell/Password.h"
#include "print/PageSetup.h"
#include "print/PrintDevice.h"
#include "core/Format.h"
#include "core/Ini.h"
#include "core/LinksAwayQuestion.h"
#include "core/Prompter.h"
#include "core/SettingsUnread.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <cmath>

namespace vemo {

QString DefaultExportFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

namespace {

const QString StartTitle = QStringLiteral("Vemo Portfolio Manager");

// A folder value read whole (folder paths may be longer than an ordinary setting).
QString ReadFolderKey(const ini::File& ini, const QString& section, const QString& key)
{
    return ExpandHomeFolder(ini.value(section, key));
}

bool IsUnknown(const QString& v)
{
    return v.isEmpty() || v == IniUnknown;
}

// A stored folder as an absolute path: a relative one is taken inside `base`, where the
// program runs, so that the one-copy lock and every read name the same folder whatever
// folder the program was started from.
QString AbsoluteFolderIn(const QString& base, const QString& value)
{
    if (IsUnknown(value) || QDir::isAbsolutePath(value))
        return value;
    return QDir::cleanPath(QDir(base).absoluteFilePath(value));
}

// A folder key's value, or its default under the program folder (created when missing).
QString FolderOrDefault(App& app, const QString& value, const QString& sub)
{
    if (!IsUnknown(value))
        return WithSlash(AbsoluteFolderIn(app.settings.SysPath.trimmed(), value));
    const QString path = dataFile(app.settings.SysPath.trimmed(), sub);
    MakeFolder(app.prompter, path);
    return path;
}

void MeasureScreen(SettingsState& s)
{
    s.ScaleX = 1.0;
    s.ScaleY = 1.0;
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    if (screen) {
        const double dpi = screen->logicalDotsPerInch();
        const QSize size = screen->size();
        if (dpi > 0 && size.width() > 0 && size.height() > 0) {
            s.ScaleX = size.width() * 1440.0 / dpi / 9600.0;
            s.ScaleY = size.height() * 1440.0 / dpi / 7200.0;
        }
    }
    s.ScreenScaled = s.ScaleY != 1.0;
}

// The number in VemoPt.dat; the current value when the file is missing or holds no number,
// 8 (the default reduction) when it holds a number outside 0 to 25.
void ReadPrintMarginFile(App& app)
{
    // Its first bytes only, read whole: a read that fails part-way keeps the current value, told.
    const QString path = MarginLinesFile(app.settings.SysPath);
    files::ReadFile f;
    FileError err = f.open(path);
    if (err.number == FileErr::FileNotFound || err.number == FileErr::PathNotFound)
        return;
    QByteArray head(64, Qt::Uninitialized);
    qint64 got = 0;
    if (!err)
        err = f.read(head.data(), head.size(), &got);
    if (err) {
        if (app.prompter)
            app.prompter->message(QStringLiteral("The print margin file %1 could not be read (%2): the margins stay as they are.")
                                      .arg(QDir::toNativeSeparators(path), err.reason.isEmpty() ? err.description : err.reason),
                                  StartTitle, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    head.truncate(got);
    const QString text = QString::fromLatin1(head.left(head.indexOf('\n') < 0 ? head.size() : head.indexOf('\n') + 1));
    if (!HasLeadingNumber(text))
        return;
    const auto n = CInt(Val(text));
    app.print.PrnMarginLines = (n && *n >= 0 && *n <= 25) ? *n : 8;
}

void ReadPageMargins(App& app, const ini::File& ini)
{
    const QString sec = QStringLiteral("JUVPage");
    // Whole twips from the edge; a negative or oversized value counts as not set.
    auto whole = [&](const QString& key) -> qint32 {
        const auto v = CLng(Val(ini.value(sec, key)));
        return (v && *v >= 0) ? *v : 0;
    };
    // Fractions of the page; anything outside 0 to 1 counts as not set.
    auto fraction = [&](const QString& key) -> float {
        const double v = Val(ini.value(sec, key));
        return (v >= 0.0 && v <= 1.0) ? float(v) : 0.0f;
    };
    app.print.PPTop = whole(QStringLiteral("PPTop"));
    app.print.PPBot = fraction(QStringLiteral("PPBot"));
    app.print.PPLft = whole(QStringLiteral("PPLft"));
    app.print.PPRht = fraction(QStringLiteral("PPRht"));
    if (app.print.RepOrient != 1 && app.print.RepOrient != 2)
        app.print.RepOrient = 2;
}

void ReadPrinterFonts(App& app, const ini::File& ini)
{
    const QString sec = QStringLiteral("JUVFonts");
    auto text = [&](const QString& key) {
        const QString v = ini.value(sec, key).trimmed();
        return v == IniUnknown ? QString() : v;
    };
    app.print.Font1Name = text(QStringLiteral("PFont1"));
    app.print.Font1Size = text(QStringLiteral("PFont1Sz"));
    app.print.Font2Name = text(QStringLiteral("PFont2"));
    app.print.Font2Size = text(QStringLiteral("PFont2Sz"));
    app.print.Font1Bold = false;
    app.print.Font1Italic = false;
    app.print.GraphsColour = IniBool(ini.value(sec, QStringLiteral("ReportGraphs"))).value_or(false);
}

void ReadBankOptions(SettingsState& s, const ini::File& ini)
{
    const QString sec = QStringLiteral("JUVBank");
    const QString on = ini.value(sec, QStringLiteral("BankON")).trimmed();
    s.BankON = on == QLatin1String("True");
    if (auto b = IniBool(ini.value(sec, QStringLiteral("LimitBanks"))))
        s.LimitBanks = *b;
    s.Banks = IniInt(ini.value(sec, QStringLiteral("Banks")), 10, 1, 200);
}

void ReadPreferences(SettingsState& s, const ini::File& ini)
{
    const QString sec = QStringLiteral("JUVDefault");
    if (auto b = IniBool(ini.value(sec, QStringLiteral("AutoMV"))))
        s.AutoMV = *b;
    if (auto b = IniBool(ini.value(sec, QStringLiteral("AutoCGT"))))
        s.AutoCGT = *b;
    const QString tax = ini.value(sec, QStringLiteral("TaxDedn%"));
    bool overflow = false;
    const Money pct = ValMoney(tax, &overflow);
    s.TaxDednPct = (HasLeadingNumber(tax) && !overflow) ? pct : Money::fromInt(50);
    if (auto b = IniBool(ini.value(sec, QStringLiteral("CalendarErr"))))
        s.CalendarErr = *b;
}

} // namespace

QString CommandLineOf(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

void ApplyCommandLine(SettingsState& s, const QString& commandLine)
{
    const QString t = commandLine.trimmed();
    s.CmdSwitch = t;
    if (t == QLatin1String("C"))
        s.FiveDecimals = true;
    else if (t == QLatin1String("PW"))
        s.PasswordSwitch = true;
    else if (t == QLatin1String("CA"))
        s.ConvertQuiet = true;
}

QString DefaultSystemFolder()
{
    return dataFile(QDir::homePath(), QStringLiteral("vemowin/"));
}

QString ExpandHomeFolder(const QString& path)
{
    const QString t = path.trimmed();
    if (t == QLatin1String("~"))
        return QDir::homePath();
    if (t.startsWith(QLatin1String("~/")))
        return dataFile(QDir::homePath(), t.mid(2));
    return t;
}

QString DriveOf(const QString& path)
{
    const QString p = path.trimmed();
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':'))
        return p.left(2);
    if (p.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    return {};
}

namespace {
// vemo.ini behind the user's link that cannot reach it: a file not in a folder that is there is
// made new on the user's word (asked once a start, No the default), else the start waits for it
// (Retry) or stops (Cancel). Whether to read it again.
bool waitForSettingsBehindLink(App& app, const FileError& err, bool& askedNew)
{
    if (err.number != FileErr::LeftOut || !app.prompter)
        return false;
    const std::optional<files::LinkAway> l = files::linkAway(VemoIniFile());
    if (!l)
        return true;  // there now, or gone another way: read again, told as it is then
    if (l->notInFolder && !askedNew) {
        askedNew = true;
        if (AskWhetherNew(app, {*l}, StartTitle))
            return true;
    }
    const QString text = SettingsUnreadText(err)
        + QStringLiteral(".\nThe program cannot start without it. Choose Retry %1, or Cancel to stop the program%2.")
              .arg(l->notInFolder ? QStringLiteral("once the file is there") : QStringLiteral("once the folder is back"),
                   l->notInFolder ? QStringLiteral(" (the next start asks again whether it is new)") : QString());
    return app.prompter->message(text, StartTitle, MsgButtons::RetryCancel, MsgIcon::Exclamation) == MsgAnswer::Retry;
}
} // namespace

void TellSettingsUnreadAtStart(App& app, const FileError& err)
{
    TellSettingsUnread(app, err, QStringLiteral(".\nThe program cannot start without it: check the disk it is on, and start again."),
                       StartTitle, MsgIcon::Critical);
}

bool MakeFolder(Prompter* prompter, const QString& path)
{
    if (path.trimmed().isEmpty() || QFileInfo(path).isDir())
        return true;
    if (QDir().mkpath(path))
        return true;
    if (prompter)
        prompter->message(QStringLiteral("The folder %1 could not be created.").arg(path), StartTitle,
                          MsgButtons::Ok, MsgIcon::Exclamation);
    return false;
}

void LocateSystemDrive(App& app)
{
    app.settings.SysPath = DefaultSystemFolder();
    MakeFolder(app.prompter, app.settings.SysPath);
    app.pf.ExtDivOn = 1;
}

FileError ReadFolderPaths(App& app)
{
    // Nothing is taken from a settings file that cannot be read: the folders in use stay.
    const ini::File ini(VemoIniFile());
    if (ini.error())
        return ini.error();
    ReadFolderPaths(app, ini);
    return {};
}

void ReadFolderPaths(App& app, const ini::File& ini)
{
    SettingsState& s = app.settings;
    const QString paths = QStringLiteral("VemoPaths");
    const QString sys = ReadFolderKey(ini, paths, QStringLiteral("System"));
    const QString cht = ReadFolderKey(ini, paths, QStringLiteral("ChtData"));
    const QString chtBak = ReadFolderKey(ini, paths, QStringLiteral("ChtBackUp"));
    const QString data = ReadFolderKey(ini, paths, QStringLiteral("JUVData"));
    const QString bak = ReadFolderKey(ini, paths, QStringLiteral("JUVBackUp"));
    const QString values = ReadFolderKey(ini, paths, QStringLiteral("JUVValues"));
    s.MetPath = ReadFolderKey(ini, paths, QStringLiteral("Metastock"));

    const QString dl = QStringLiteral("Download");
    s.DataService = IniInt(ini.value(dl, QStringLiteral("DataService")), 0, 0, 32767);
    const QString dlPath = ReadFolderKey(ini, dl, QStringLiteral("DLPath"));
    s.InternetAccess = ini.value(dl, QStringLiteral("Internet Access")).trimmed() == QLatin1String("True");
    s.OrxDLPath.clear();
    s.OrxInPath.clear();
    s.OrxOutPath.clear();
    if (s.DataService == 1 || s.DataService == 3) {
        auto orx = [&](const QString& key) {
            const QString v = ReadFolderKey(ini, dl, key);
            return v == IniUnknown ? QString() : v;
        };
        s.OrxDLPath = orx(QStringLiteral("System"));
        s.OrxInPath = orx(QStringLiteral("In"));
        s.OrxOutPath = orx(QStringLiteral("Out"));
    }

    const bool search = IsUnknown(sys);
    if (search) {
        LocateSystemDrive(app);
    } else {
        s.SysPath = WithSlash(AbsoluteFolderIn(QDir::currentPath(), sys));
    }
    if (!IsUnknown(s.MetPath))
        s.MetPath = WithSlash(AbsoluteFolderIn(s.SysPath, s.MetPath));
    for (QString* orx : {&s.OrxDLPath, &s.OrxInPath, &s.OrxOutPath})
        if (!orx->isEmpty())
            *orx = AbsoluteFolderIn(s.SysPath, *orx);
    s.ChtDataPath = FolderOrDefault(app, cht, QStringLiteral("data/"));
    s.ChtBakPath = FolderOrDefault(app, chtBak, QStringLiteral("chtbak/"));
    s.DataPath = FolderOrDefault(app, data, QStringLiteral("pfdata/"));
    s.PFBakPath = FolderOrDefault(app, bak, QStringLiteral("pfbak/"));
    s.ValuesPath = FolderOrDefault(app, values, QStringLiteral("pfvals/"));
    s.DLPath = FolderOrDefault(app, dlPath, QStringLiteral("download/out/"));
    NoteProgramFolders(s);
    if (!search)
        return;
    auto saveMissing = [](const QString& section, const QString& key, const QString& stored,
                          const QString& value) {
        if (IsUnknown(stored))
            WriteVemoIni(section, key, value.trimmed());
    };
    saveMissing(paths, QStringLiteral("System"), sys, s.SysPath);
    saveMissing(paths, QStringLiteral("JUVData"), data, s.DataPath);
    saveMissing(paths, QStringLiteral("JUVBackUp"), bak, s.PFBakPath);
    saveMissing(paths, QStringLiteral("JUVValues"), values, s.ValuesPath);
    saveMissing(paths, QStringLiteral("ChtData"), cht, s.ChtDataPath);
    saveMissing(dl, QStringLiteral("DLPath"), dlPath, s.DLPath);
    s.SysDrive = DriveOf(s.SysPath);
    WriteVemoIni(QStringLiteral("VemoDisk"), QStringLiteral("VemoDrv"), s.SysDrive.trimmed());
}

void NoteProgramFolders(const SettingsState& s)
{
    QStringList folders;
    for (const QString* f : {&s.DataPath, &s.PFBakPath, &s.ValuesPath, &s.ChtDataPath, &s.ChtBakPath})
        if (!f->trimmed().isEmpty())
            folders << *f;
    files::setProgramFolders(folders);
}

void SaveFolderPaths(App& app)
{
    NoteProgramFolders(app.settings);
    SettingsState& s = app.settings;
    const QString paths = QStringLiteral("VemoPaths");
    WriteVemoIni(paths, QStringLiteral("System"), s.SysPath.trimmed());
    WriteVemoIni(paths, QStringLiteral("JUVData"), s.DataPath.trimmed());
    WriteVemoIni(paths, QStringLiteral("JUVBackUp"), s.PFBakPath.trimmed());
    WriteVemoIni(paths, QStringLiteral("JUVValues"), s.ValuesPath.trimmed());
    WriteVemoIni(paths, QStringLiteral("ChtData"), s.ChtDataPath.trimmed());
    WriteVemoIni(QStringLiteral("Download"), QStringLiteral("DLPath"), s.DLPath.trimmed());
    s.SysDrive = DriveOf(s.SysPath);
    WriteVemoIni(QStringLiteral("VemoDisk"), QStringLiteral("VemoDrv"), s.SysDrive.trimmed());
}

bool InitSystem(App& app, const QString& commandLine, const LoginRunner& login,
                const StartCheck& check, const StartCheck& afterLogin)
{
    SettingsState& s = app.settings;
    app.hand.NoSortBox = false;
    app.hand.EntryOpen = false;
    app.hand.Closing = false;
    app.print.NoPrinter = false;
    s.FiveDecimals = false;
    s.ConvertQuiet = false;
    s.PasswordSwitch = false;

    // Without its settings folder the program could keep nothing, not even the password.
    s.WinDir = GetWindowsFolder();
    if (s.WinDir.trimmed().isEmpty() || !MakeFolder(app.prompter, s.WinDir))
        return false;
    // Its settings file names the folders and holds the password: one that cannot be read whole
    // is never taken for one that names none (the default folders, no password). It is read
    // once, and every setting of the start is taken from that reading.
    std::optional<ini::File> read(VemoIniFile());
    for (bool askedNew = false; read->error() && waitForSettingsBehindLink(app, read->error(), askedNew);)
        read.emplace(VemoIniFile());
    const ini::File& ini = *read;
    if (ini.error()) {
        if (ini.error().number != FileErr::LeftOut)  // behind a link: told as the start waited for it
            TellSettingsUnreadAtStart(app, ini.error());
        return false;
    }

    MeasureScreen(s);
    ApplyCommandLine(s, commandLine);

    // An unknown drive runs the drive search only when no program folder is stored:
    // ReadFolderPaths runs it then, keeping every folder it can read.
    ReadFolderPaths(app, ini);
    s.SysDrive = DriveOf(s.SysPath);
    if (check && !check(app))
        return false;

    ReadPrintMarginFile(app);
    s.Zoom = IniInt(ini.value(QStringLiteral("JUVSForms"), QStringLiteral("Zoom")), 100, 50, 200);
    ReadPageMargins(app, ini);
    ReadPrinterFonts(app, ini);

    const QString xl = ReadFolderKey(ini, QStringLiteral("SavedAsXL"), QStringLiteral("XLFiles"));
    // Before a first export the user's documents folder is proposed, not the data folder:
    // exports are not data files (and backup would take them along).
    s.XLPath = IsUnknown(xl) ? WithSlash(DefaultExportFolder()) : WithSlash(AbsoluteFolderIn(s.SysPath.trimmed(), xl));

    // A password that cannot be read, or the word that switches it off, is never taken for none.
    FileError unread;
    const bool loginNeeded = LoginNeeded(&unread);
    if (unread) {
        TellSettingsUnreadAtStart(app, unread);
        return false;
    }
    if (loginNeeded && !(login && login(app)))
        return false;
    // What lets the user choose what happens to the data is asked only of one who passed.
    if (afterLogin && !afterLogin(app))
        return false;

    s.FYStartMonth = IniInt(ini.value(QStringLiteral("JUVDefault"), QStringLiteral("FinYear")), 0, 0, 11);
    GetFinancialYear(app, s.FYFrom, s.FYTo);

    ReadBankOptions(s, ini);
    ReadPreferences(s, ini);

    const double div = Val(ini.value(QStringLiteral("MetastockData"), QStringLiteral("MetDivideBy")));
    s.MetDivideBy = div == 1.0 ? 1 : 100;

    // Without a print queue the program prints into PDF files.
    app.print.PrintToPdf = !printerInstalled();

    const PriceFormats pf = SetPriceFormats(s.FiveDecimals);
    s.PriceFmt1 = pf.PriceFmt1;
    s.PriceFmt2 = pf.PriceFmt2;
    s.PriceFmt3 = pf.PriceFmt3;
    s.PriceFmt4 = pf.PriceFmt4;
    s.PriceFmtNeg = pf.PriceFmtNeg;
    return true;
}

} // namespace vemo

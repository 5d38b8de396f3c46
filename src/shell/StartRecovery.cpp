#include "shell/StartRecovery.h"
#include "core/App.h"
#include "core/FileIO.h"
#include "core/MainCaption.h"
#include "core/Prompter.h"
#include <QFileInfo>
#include <csignal>

namespace vemo {

namespace {

constexpr int StartRecoveryFilesListed = 15;

QString startRecoveryFileList(const QStringList& paths)
{
    QString out;
    for (qsizetype i = 0; i < paths.size() && i < StartRecoveryFilesListed; ++i)
        out += QLatin1Char('\n') + QFileInfo(paths[i]).fileName();
    if (paths.size() > StartRecoveryFilesListed)
        out += QStringLiteral("\nand %1 more").arg(paths.size() - StartRecoveryFilesListed);
    return out;
}

} // namespace

void IgnoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

bool FinishInterruptedChange(App& app)
{
    const SettingsState& s = app.settings;
    const files::CommitRecovery r =
        files::recoverCommit(s.DataPath.trimmed(), {s.ValuesPath.trimmed(), s.PFBakPath.trimmed()});
    const QString head = QStringLiteral("The program was stopped while it was changing several files.");
    QString text;
    using Outcome = files::CommitRecovery::Outcome;
    switch (r.outcome) {
    case Outcome::Nothing:
        return true;
    case Outcome::Completed:
        text = head + QStringLiteral(" The change has now been completed. Files changed:")
            + startRecoveryFileList(r.files);
        break;
    case Outcome::Undone:
        text = head + QStringLiteral(" The change could not be completed and has been undone; these files are "
                                     "as they were before it:")
            + startRecoveryFileList(r.files);
        break;
    case Outcome::Damaged:
        text = head + QStringLiteral(" Its record is damaged, so no file has been changed now; check the last "
                                     "changes made.\n")
            + r.problems.join(QLatin1Char('\n'));
        break;
    case Outcome::Failed:
        text = head + QStringLiteral(" The change could not be finished now and will be tried again at the "
                                     "next start.\n")
            + r.problems.join(QLatin1Char('\n'));
        break;
    }
    if (app.prompter)
        app.prompter->message(text, ProgramName, MsgButtons::Ok);
    return r.outcome != Outcome::Failed;
}

} // namespace vemo

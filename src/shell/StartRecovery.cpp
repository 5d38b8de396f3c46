#include "shell/StartRecovery.h"
#include "core/App.h"
#include "core/MainCaption.h"
#include "core/Prompter.h"
#include <QDir>
#include <csignal>

namespace vemo {

namespace {

constexpr int StartRecoveryFilesListed = 15;

// Each file with its folder, so that a backup's file is not taken for the portfolio's.
QString startRecoveryFileList(const QStringList& paths)
{
    QString out;
    for (qsizetype i = 0; i < paths.size() && i < StartRecoveryFilesListed; ++i)
        out += QLatin1Char('\n') + QDir::toNativeSeparators(paths[i]);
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

QString StartRecoveryText(const files::CommitRecovery& r)
{
    using Outcome = files::CommitRecovery::Outcome;
    QString head = QStringLiteral("The program was stopped while it was changing several files");
    head += r.change.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (%1).").arg(r.change);
    switch (r.outcome) {
    case Outcome::Nothing:
        return {};
    case Outcome::Completed:
        return head + QStringLiteral(" The change has now been completed. Files changed:")
            + startRecoveryFileList(r.files);
    case Outcome::Undone:
        return head + QStringLiteral(" The change could not be completed and has been undone; these files are "
                                     "as they were before it:")
            + startRecoveryFileList(r.files);
    case Outcome::Damaged: {
        QString text = head + QStringLiteral(" Its record cannot be used, so no file has been changed now; check the "
                                             "last changes made.\n")
            + r.problems.join(QLatin1Char('\n'));
        if (!r.setAside.isEmpty())
            text += QStringLiteral("\nThe copies the change had made are kept:")
                + startRecoveryFileList(r.setAside);
        return text;
    }
    case Outcome::Failed: {
        QString text = head + QStringLiteral(" The change could be neither finished nor undone now, and no data "
                                             "will be read until it is.\n")
            + r.problems.join(QLatin1Char('\n'));
        if (!r.newFiles.isEmpty())
            text += QStringLiteral("\nThese files hold the new content:") + startRecoveryFileList(r.newFiles);
        if (!r.oldFiles.isEmpty())
            text += QStringLiteral("\nThese files hold the old content:") + startRecoveryFileList(r.oldFiles);
        if (!r.unreachable.isEmpty())
            text += QStringLiteral("\nThese folders cannot be reached:") + startRecoveryFileList(r.unreachable);
        if (!r.setAside.isEmpty())
            text += QStringLiteral("\nCopies moved aside so far:") + startRecoveryFileList(r.setAside);
        return text + QStringLiteral("\n\nChoose Retry to try again, or Cancel to stop the program and keep every "
                                     "file as it is; the change will be tried again at the next start.");
    }
    }
    return {};
}

bool FinishInterruptedChange(App& app)
{
    const SettingsState& s = app.settings;
    for (;;) {
        const files::CommitRecovery r =
            files::recoverCommit(s.DataPath.trimmed(), {s.ValuesPath.trimmed(), s.PFBakPath.trimmed()});
        const QString text = StartRecoveryText(r);
        if (r.outcome != files::CommitRecovery::Outcome::Failed) {
            if (!text.isEmpty() && app.prompter)
                app.prompter->message(text, ProgramName, MsgButtons::Ok);
            return true;
        }
        // Without an answer the data is not used.
        if (!app.prompter
            || app.prompter->message(text, ProgramName, MsgButtons::RetryCancel, MsgIcon::Exclamation)
                != MsgAnswer::Retry)
            return false;
    }
}

} // namespace vemo

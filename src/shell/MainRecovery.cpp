// The main window's autosave and crash recovery. At a fixed interval every modified document is
// written into this editor's session of the recovery folder (never over the user's own file); a
// save or a close removes a document's data, and a normal end the whole session. At start the
// documents that editors which did not end normally left behind are offered for restoring.
#include "shell/Main.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {
// The longest interval a timer takes, in seconds.
constexpr int kMaxIntervalSeconds = std::numeric_limits<int>::max() / 1000;

TRecoveryInfo InfoOf(const TCircuitDoc& doc) {
    return {doc.DocName(), doc.DocPath(), doc.DocState()};
}

// "Name" (path), or the recovery file when its description was lost.
QString Described(const TRecoveredDoc& found) {
    if (found.Info.DocName.isEmpty())
        return QDir::toNativeSeparators(found.DataPath.isEmpty() ? found.InfoPath : found.DataPath);
    return QLatin1Char('"') + found.Info.DocName + QStringLiteral("\" (") +
           (found.Info.DocPath.isEmpty() ? QStringLiteral("never saved")
                                         : QDir::toNativeSeparators(found.Info.DocPath)) +
           QLatin1Char(')');
}
} // namespace

void TMainForm::StartRecovery(int seconds) {
    // The recovery folder lies beside the settings file, that is beside the executable; a test
    // that gives its window a settings file of its own gives it a recovery folder of its own.
    FRecovery = std::make_unique<TRecoveryStore>(QFileInfo(FSettingsPath).absolutePath() +
                                                 QStringLiteral("/Recovery"));
    if (seconds <= 0) return;
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("AutosaveTimer"));
    connect(timer, &QTimer::timeout, this, &TMainForm::AutosaveDocuments);
    timer->start(std::min(seconds, kMaxIntervalSeconds) * 1000);
}

void TMainForm::AutosaveDocuments() {
    QString error;
    for (int i = 0; i < TabCount(); ++i) {
        TCircuitDoc* doc = Sheet(i) ? Sheet(i)->Doc() : nullptr;
        if (!doc) continue;
        if (!doc->Modified()) {
            FRecovery->Remove(doc);
            continue;
        }
        QString docError;
        if (!FRecovery->Write(doc, InfoOf(*doc), doc->SaveToBytes(), &docError) && error.isEmpty())
            error = docError;
    }
    // A failure is reported once, not at every interval, until writing works again.
    if (error.isEmpty()) {
        FAutosaveFailed = false;
        return;
    }
    if (FAutosaveFailed) return;
    FAutosaveFailed = true;
    MessageBox(QStringLiteral("Autosave failed: ") + error, TMsgIcon::Error, mbOK);
}

void TMainForm::OfferRecoveredDocuments() {
    for (const TRecoveredDoc& found : FRecovery->TakeOverDeadSessions()) {
        // 1. What does not load (damaged, or a component the library lacks) is reported and set
        //    aside, never deleted.
        QString problem;
        if (found.Damaged) {
            problem = TCircuitDoc::DamagedFileMessage;
        } else {
            TCircuitDoc probe(*this, TDocUse::Batch);
            QString component;
            switch (probe.LoadFromBytes(found.Circuit, &component)) {
            case TCircuitDoc::TLoadStatus::Ok:
                break;
            case TCircuitDoc::TLoadStatus::Damaged:
                problem = TCircuitDoc::DamagedFileMessage;
                break;
            case TCircuitDoc::TLoadStatus::UnknownKey:
                problem = TCircuitDoc::UnknownKeyMessage(component);
                break;
            }
        }
        if (!problem.isEmpty()) {
            const QString moved = FRecovery->SetAside(found);
            MessageBox(QStringLiteral("The autosaved document ") + Described(found) +
                           QStringLiteral(" cannot be restored. ") + problem +
                           (moved.isEmpty() ? QStringLiteral("\nIt stays in ") +
                                                  QDir::toNativeSeparators(found.DataPath)
                                            : QStringLiteral("\nIt was moved to ") +
                                                  QDir::toNativeSeparators(moved)),
                       TMsgIcon::Error, mbOK);
            continue;
        }
        // 2. The user decides; what is declined goes.
        const TMsgResult answer =
            MessageBox(QStringLiteral("Wirebook did not end normally. Restore the autosaved "
                                      "changes to ") +
                           Described(found) + QLatin1Char('?'),
                       TMsgIcon::Warning, mbYes | mbNo);
        if (answer != TMsgResult::Yes) {
            FRecovery->Discard(found);
            continue;
        }
        // 3. Restored, and written into this editor's session at once; only then does the old
        //    data go (if that write fails, it stays and is offered again at the next start).
        TCircuitDoc* doc = RestoreDocument(found);
        if (FRecovery->Write(doc, InfoOf(*doc), doc->SaveToBytes())) FRecovery->Discard(found);
    }
    // 4. The sessions taken over are given up; an emptied one goes.
    FRecovery->ReleaseDeadSessions();
}

TCircuitDoc* TMainForm::RestoreDocument(const TRecoveredDoc& found) {
    // 1. The tab: an untouched "New 1" is reused as Open reuses it, else a new one. A document
    //    never saved takes another "New" name when another tab carries its own.
    const bool reuse = TabCount() == 1 && FDocPageControl->tabText(0) == QLatin1String("New 1") &&
                       Sheet(0)->Doc() && Sheet(0)->Doc()->IsNew();
    QString name = found.Info.DocName;
    if (found.Info.DocState == dsNew && !reuse && TabCaptions().contains(name))
        name = GenerateNewTabName(QStringLiteral("New"));
    TWirebookTabSheet* sheet = reuse ? Sheet(0) : NewSheet(name);
    if (reuse) FDocPageControl->setTabText(0, name);
    // 2. The document as it was autosaved, with its name, path and state, so that Save writes
    //    to its own file; it has unsaved changes.
    TCircuitDoc* doc = sheet->Doc();
    ActivDoc = doc;
    doc->SetDocName(name);
    doc->SetDocState(found.Info.DocState);
    doc->SetDocPath(found.Info.DocPath);
    ObjectInspector->HideInspector();
    doc->SetTreeView(FDocTree);
    doc->LoadFromBytes(found.Circuit); // it loaded once already
    doc->LoadDocToTree();
    SetCurrentSheet(sheet);
    doc->SetModified();
    doc->SetModifiedFlag(true); // no undo makes it match a file it never came from
    SetStatusText(2, QStringLiteral("Modified"));
    SetStatusText(3, doc->DocPath());
    return doc;
}

void TMainForm::ForgetRecovery(const TCircuitDoc* doc) {
    if (FRecovery && doc) FRecovery->Remove(doc);
}

void TMainForm::EndRecovery() {
    // A normal end has saved or let go of every change, so the session goes. A document still
    // modified (the window went without Close All) keeps its data for the next start.
    for (int i = 0; i < TabCount(); ++i)
        if (Sheet(i) && Sheet(i)->Doc() && Sheet(i)->Doc()->Modified()) return;
    FRecovery->CloseSession();
}

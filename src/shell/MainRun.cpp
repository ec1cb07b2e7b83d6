// The Run menu: one run, runs until the circuit rests, and the Test Vectors dialog.
#include "compiler/Settle.h"
#include "shell/ClockControl.h"
#include "shell/DocView.h"
#include "shell/Main.h"
#include "verify/ui/TestVectors.h"

#include <QLabel>
#include <QScreen>

void TMainForm::ActRunExecute() {
    if (!ActivDoc) return;
    if (FClock->Doc() == ActivDoc) FClock->Stop();
    ActivDoc->Compile();
    ClearRunResult();
}

void TMainForm::ActRunUntilStableExecute() {
    if (!ActivDoc) return;
    if (FClock->Doc() == ActivDoc) FClock->Stop();
    const TSettleResult result = ActivDoc->RunUntilStable(TSettleResult::DefaultMaxRuns);
    ShowRunResult(result.Text(ActivDoc->Circuit()), result.Settled);
}

void TMainForm::ShowRunResult(const QString& text, bool settled) {
    QLabel* panel = FStatus[4];
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText,
                 settled ? palette().color(QPalette::WindowText) : QColor(180, 0, 0));
    panel->setPalette(pal);
    panel->setText(text);
    panel->setToolTip(text); // the whole of it when the panel is too narrow
    FRunView = ViewOf(ActivDoc);
    FRunPath = ActivDoc ? ActivDoc->DocPath() : QString();
}

void TMainForm::ClearRunResult() {
    FStatus[4]->clear();
    FStatus[4]->setToolTip(QString());
    FRunView = nullptr;
    FRunPath.clear();
}

void TMainForm::ActTestVectorsExecute() {
    if (!FTestVectors->isVisible()) {
        // Beside the main window when the screen has room, else over its right edge, so that
        // the circuit stays in sight.
        const QRect frame = frameGeometry();
        const QRect screenRect = screen()->availableGeometry();
        const QSize size = FTestVectors->frameGeometry().size();
        int x = frame.right() + 1;
        if (x + size.width() > screenRect.right()) x = frame.right() - size.width();
        const int y = std::clamp(frame.top() + 60, screenRect.top(),
                                 std::max(screenRect.top(), screenRect.bottom() - size.height()));
        FTestVectors->move(std::max(x, screenRect.left()), y);
    }
    FTestVectors->show();
    FTestVectors->raise();
    FTestVectors->activateWindow();
}

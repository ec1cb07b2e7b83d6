/*
 * Lays out the install dialog and hands its input to FInstaller, which does the work and returns
 * the texts and results shown here through FHost. The tab box mirrors the installer's tab names
 * and selected index: it is refilled on showing and after New Tab, and its index is written back
 * before each command. A refused install leaves the dialog open, while a successful one or a
 * damaged library closes it.
 */
#include "library/ui/InstallComponentForm.h"

#include "document/DocHost.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TInstallComponentForm::TInstallComponentForm(TDocHost& host, QWidget* parent)
    : QDialog(parent), FHost(host), FInstaller(host.Library()) {
    setWindowTitle(QStringLiteral("Install Component"));
    setFixedSize(411, 114);
    auto* pathLabel = new QLabel(QStringLiteral("Component file name:"), this);
    pathLabel->move(8, 8);
    FPathEdit = new QLineEdit(this);
    FPathEdit->setGeometry(8, 26, 365, 22);
    auto* pathBtn = new QToolButton(this);
    pathBtn->setText(QStringLiteral("..."));
    pathBtn->setGeometry(378, 26, 25, 22);
    FTabBox = new QComboBox(this);
    FTabBox->setEditable(false);
    FTabBox->setGeometry(8, 60, 200, 22);
    FNewTabBtn = new QToolButton(this);
    FNewTabBtn->setText(QStringLiteral("New Tab"));
    FNewTabBtn->setGeometry(214, 60, 70, 22);
    FInstallBtn = new QPushButton(QStringLiteral("Install"), this);
    FInstallBtn->setGeometry(328, 82, 75, 25);

    connect(pathBtn, &QToolButton::clicked, this, &TInstallComponentForm::PathBtnClick);
    connect(FNewTabBtn, &QToolButton::clicked, this, &TInstallComponentForm::NewTabBtnClick);
    connect(FInstallBtn, &QPushButton::clicked, this, &TInstallComponentForm::InstallBtnClick);
    // Passes the user's choice on at once; FillTabBox blocks this signal while it refills the box.
    connect(FTabBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { FInstaller.SetTabIndex(index); });
}

void TInstallComponentForm::SetPaletteRebuild(std::function<void()> rebuild) {
    // The library read again may number its components anew: a component chosen on the palette
    // goes back to the selection tool before the palette is rebuilt.
    FInstaller.OnLibraryChanged = [this, rebuild = std::move(rebuild)] {
        FHost.ResetOperation();
        // The callback may be empty; the chosen operation is reset all the same.
        if (rebuild) rebuild();
    };
}

void TInstallComponentForm::SetPath(const QString& path) {
    FPathEdit->setText(path);
}

QString TInstallComponentForm::Path() const {
    return FPathEdit->text();
}

void TInstallComponentForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The installer goes first, since FillTabBox reads the names and index it holds afterwards.
    FInstaller.Show();
    FillTabBox();
}

void TInstallComponentForm::FillTabBox() {
    // Unblocked, clear would send index -1 and addItems index 0 to SetTabIndex, overwriting the
    // selection before it is read back below.
    const QSignalBlocker block(FTabBox);
    FTabBox->clear();
    FTabBox->addItems(FInstaller.TabNames());
    FTabBox->setCurrentIndex(FInstaller.TabIndex());
}

std::optional<QString> TInstallComponentForm::AskNewTabName() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("New tab name"), QStringLiteral("New tab name:"),
                              QLineEdit::Normal, QString(), &ok);
    // No value stands for Cancel, which keeps it apart from OK with an empty name.
    if (!ok) return std::nullopt;
    return name;
}

QString TInstallComponentForm::AskComponentFile() {
    return QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("Wirebook component files (*.ga);;All types (*.*)"));
}

void TInstallComponentForm::PathBtnClick() {
    const QString path = AskComponentFile();
    // Cancelling the file dialog returns an empty path and leaves the typed text as it was.
    if (!path.isEmpty()) FPathEdit->setText(QFileInfo(path).absoluteFilePath());
}

void TInstallComponentForm::NewTabBtnClick() {
    FInstaller.SetTabIndex(FTabBox->currentIndex());
    // NewTab is called even after Cancel and receives no value then; an empty answer means there
    // is nothing to tell the user.
    const QString refusal = FInstaller.NewTab(AskNewTabName());
    if (!refusal.isEmpty()) FHost.MessageBox(refusal, TMsgIcon::None, mbOK);
    FillTabBox();
}

void TInstallComponentForm::InstallBtnClick() {
    FInstaller.SetTabIndex(FTabBox->currentIndex());
    const TComponentInstaller::TOutcome outcome = FInstaller.Install(FPathEdit->text());
    // The message is shown while the dialog is still open, before the result decides whether it
    // closes.
    if (!outcome.Message.isEmpty())
        FHost.MessageBox(outcome.Message, outcome.ErrorIcon ? TMsgIcon::Error : TMsgIcon::None,
                         mbOK);
    switch (outcome.Result) {
    case TComponentInstaller::TResult::Refused:
        break;
    case TComponentInstaller::TResult::Installed:
        accept();
        QMetaObject::invokeMethod(this, &TInstallComponentForm::InstallOk, Qt::QueuedConnection);
        break;
    // Closes like a success but without InstallOk; the only text is the outcome's message above.
    case TComponentInstaller::TResult::LibraryDamaged:
        accept();
        break;
    }
}

void TInstallComponentForm::InstallOk() {
    FHost.MessageBox(TComponentInstaller::SuccessMessage, TMsgIcon::None, mbOK);
}

/*
 * Lays out the New Component dialog and keeps its widgets in step with the design surface, which
 * holds the class name, pictures and scroll position. Buttons, scroll bar and mouse change the
 * surface first, and then SyncFromSurface copies its state back to the widgets. The document has
 * to be set before the dialog is shown, since showing it loads the document into the surface. A
 * compile ends by keeping the dialog open, cancelling it, or closing it and queueing the install
 * dialog.
 */
#include "authoring/ui/NewComponentForm.h"

#include "authoring/ComponentCompiler.h"
#include "authoring/ui/DesignSurfaceView.h"
#include "document/CrcDoc.h"
#include "document/DocHost.h"
#include "library/ui/InstallComponentForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>

namespace {

// The heights of the top panel and status bar and the width of the scroll bar; the surface gets
// what they leave of the 627 by 375 window, which is 610 by 315.
constexpr int kTopHeight = 41;
constexpr int kStatusHeight = 19;
constexpr int kScrollWidth = 17;

QLabel* GreyLabel(const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: grey"));
    label->move(x, y);
    return label;
}

QToolButton* FlatButton(const QString& text, QWidget* parent, QRect geometry) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(true);
    b->setGeometry(geometry);
    return b;
}

// A bitmap of the executable with white made transparent.
QPixmap TransparentBitmap(const QString& resource) {
    QPixmap pix(resource);
    // createMaskFromColor masks out the given colour, so white pixels become transparent; a
    // resource that failed to load stays a null pixmap and skips this.
    if (!pix.isNull()) pix.setMask(pix.createMaskFromColor(Qt::white));
    return pix;
}

} // namespace

// Places every widget by pixel in a window of fixed size, so a change to one width or height has
// to be carried through to its neighbours by hand. The widgets are children of the dialog or its
// frames, and Qt deletes them with it.
TNewComponentForm::TNewComponentForm(TDocHost& host, QWidget* parent)
    : QDialog(parent), FHost(host),
      FTempDir(QCoreApplication::applicationDirPath() + QStringLiteral("/Temp/")),
      FBodiesDir(QCoreApplication::applicationDirPath() + QStringLiteral("/Bodies/")) {
    setWindowTitle(QStringLiteral("New Component"));
    setFixedSize(627, 375);

    // Top panel.
    GreyLabel(QStringLiteral("Icon"), this, 8, 12);
    auto* iconBevel = new QFrame(this);
    iconBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    iconBevel->setGeometry(40, 7, 26, 26);
    FIconImage = new QLabel(iconBevel);
    FIconImage->setGeometry(1, 1, 24, 24);
    FIcoBtn = FlatButton(QStringLiteral("..."), this, QRect(70, 9, 22, 22));
    GreyLabel(QStringLiteral("Body image"), this, 110, 12);
    FBodyBtn = FlatButton(QStringLiteral("..."), this, QRect(185, 9, 22, 22));
    FGenerateBtn = FlatButton(QStringLiteral("Generate"), this, QRect(209, 9, 62, 22));
    FGenerateBtn->setToolTip(
        QStringLiteral("Draw a body of the frame's size with the class name and the pin names"));
    GreyLabel(QStringLiteral("Class Name:"), this, 285, 12);
    FClassNameEdit = new QLineEdit(this);
    QFont editFont(QStringLiteral("Tahoma"));
    editFont.setPixelSize(13);
    FClassNameEdit->setFont(editFont);
    FClassNameEdit->setGeometry(365, 9, 189, 22);
    FCompileBtn = FlatButton(QString(), this, QRect(627 - 24 - 8, 8, 24, 24));
    FCompileBtn->setIcon(TransparentBitmap(QStringLiteral(":/authoring/COMPILE")));
    FCompileBtn->setIconSize(QSize(24, 24));
    FCompileBtn->setToolTip(QStringLiteral("Compile"));

    // Main panel with the surface, and the scroll bar.
    const int middle = 375 - kTopHeight - kStatusHeight;
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(0, kTopHeight, 627 - kScrollWidth, middle);
    FSurface.SetPanelSize(627 - kScrollWidth, middle);
    FSurface.Create();
    FView = new TDesignSurfaceView(FSurface, panel);
    FView->setGeometry(0, 0, 627 - kScrollWidth, middle);
    FScrollBar = new QScrollBar(Qt::Vertical, this);
    FScrollBar->setGeometry(627 - kScrollWidth, kTopHeight, kScrollWidth, middle);
    FScrollBar->setRange(0, 0);

    // Status bar: three panels.
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        // The panels start at x = 0, 200 and 400; the last one ignores its width and takes the
        // rest of the window, 627 - 400 = 227.
        const int width = i < 2 ? 200 : 50;
        FStatus[i] = new QLabel(this);
        FStatus[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        FStatus[i]->setGeometry(x, 375 - kStatusHeight, i < 2 ? width : 627 - x, kStatusHeight);
        x += width;
    }

    connect(FIcoBtn, &QToolButton::clicked, this, &TNewComponentForm::IcoBtnClick);
    connect(FBodyBtn, &QToolButton::clicked, this, &TNewComponentForm::BodyBtnClick);
    connect(FGenerateBtn, &QToolButton::clicked, this, &TNewComponentForm::GenerateBtnClick);
    connect(FCompileBtn, &QToolButton::clicked, this, &TNewComponentForm::CompileBtnClick);
    // Each edit reaches the surface at once, so the surface has the current name without asking
    // the field.
    connect(FClassNameEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { FSurface.ClassNameText = text; });
    // Runs for scrolling by the user and for the reset in showEvent; SyncFromSurface blocks the
    // bar's signals, so its own updates do not come back here.
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        FSurface.SetScrollPos(value);
        SyncFromSurface();
    });
    FView->OnChanged = [this] { SyncFromSurface(); };
}

QString TNewComponentForm::StatusText(int panel) const {
    return panel >= 0 && panel < 3 ? FStatus[panel]->text() : QString();
}

// Runs whenever the dialog is shown, since one form object serves many calls. The surface takes up
// the document first, because the name and scroll range read afterwards come from it. Without a
// document the surface keeps what it had.
void TNewComponentForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FScrollBar->setFocus();
    if (FDoc) FSurface.Show(*FDoc);
    FClassNameEdit->setText(FSurface.ClassNameText);
    FScrollBar->setValue(0);
    SyncFromSurface();
}

void TNewComponentForm::SyncFromSurface() {
    // setRange and setValue can emit valueChanged, which would write a half-updated position back
    // to the surface and call this method again.
    const QSignalBlocker block(FScrollBar);
    // The range has to come before the value, because the bar clamps the value to its range: with
    // the initial range 0 to 0, a position of 40 would end up as 0.
    FScrollBar->setRange(0, FSurface.ScrollMax());
    FScrollBar->setValue(FSurface.ScrollPos());
    FIconImage->setPixmap(FSurface.Icon.Image.isNull() ? QPixmap()
                                                       : QPixmap::fromImage(FSurface.Icon.Image));
    FStatus[0]->setText(FSurface.StatusText(0));
    FStatus[1]->setText(FSurface.StatusText(1));
    FView->update();
}

QString TNewComponentForm::AskPictureFile(const QString& folder) {
    return QFileDialog::getOpenFileName(this, QString(), folder,
                                        QStringLiteral("Bitmap files (*.bmp);;All types (*.*)"));
}

// Shared by icon and body. The file is decoded into a local picture and moved to its target only
// on success, so an unreadable file leaves the previous picture in place.
bool TNewComponentForm::LoadPicture(const QString& path, TBmpPicture& into) {
    QFile file(path);
    TBmpPicture pic;
    if (!file.open(QIODevice::ReadOnly) || !pic.LoadFromBmp(file.readAll())) {
        FHost.MessageBox(QStringLiteral("The file is not a readable bitmap: ") + path,
                         TMsgIcon::Error, mbOK);
        return false;
    }
    into = std::move(pic);
    SyncFromSurface();
    return true;
}

bool TNewComponentForm::LoadIcon(const QString& path) {
    return LoadPicture(path, FSurface.Icon);
}

bool TNewComponentForm::LoadBody(const QString& path) {
    return LoadPicture(path, FSurface.Body);
}

void TNewComponentForm::IcoBtnClick() {
    const QString path = AskPictureFile(QString());
    // An empty path means the user cancelled, and the present picture stays.
    if (!path.isEmpty()) LoadIcon(path);
}

void TNewComponentForm::BodyBtnClick() {
    // A body must match the frame's size exactly (within half a cell), so the dialog starts where
    // the build put a plain body for every default frame size.
    const QString path = AskPictureFile(QDir(FBodiesDir).exists() ? FBodiesDir : QString());
    if (!path.isEmpty()) LoadBody(path);
}

void TNewComponentForm::GenerateBtnClick() {
    FSurface.ClassNameText = FClassNameEdit->text();
    FSurface.GenerateBody();
    SyncFromSurface();
}

// Hands the work to the free function of the same name and acts on its outcome. StayOpen leaves
// the dialog up with its widgets refreshed, Cancel closes it as rejected, and Install closes it as
// accepted.
void TNewComponentForm::CompileBtnClick() {
    if (!FDoc) return;
    FSurface.ClassNameText = FClassNameEdit->text();
    QString path;
    // The leading :: is needed, because inside this class the plain name finds the member
    // function, which takes no arguments.
    switch (::CompileBtnClick(*FDoc, FSurface, FHost, FTempDir, &path)) {
    case TCompileOutcome::StayOpen:
        SyncFromSurface();
        break;
    case TCompileOutcome::Install:
        // The path is passed on before the install form opens, so that it starts with the
        // component just written.
        if (FInstallForm) FInstallForm->SetPath(path);
        accept();
        // Queued rather than called directly, so that this click handler returns before the
        // install dialog starts its own modal loop.
        QMetaObject::invokeMethod(this, &TNewComponentForm::Install, Qt::QueuedConnection);
        break;
    case TCompileOutcome::Cancel:
        reject();
        break;
    }
}

void TNewComponentForm::Install() {
    if (FInstallForm) FInstallForm->exec();
}

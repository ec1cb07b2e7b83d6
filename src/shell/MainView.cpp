// The View menu's zoom commands and the Marker Values option: each document's view keeps its
// own zoom; the status bar shows the active one's.
#include "shell/DocView.h"
#include "shell/Icons.h"
#include "shell/Main.h"

#include "document/CrcDoc.h"

#include <QAction>
#include <QLabel>
#include <cmath>

void TMainForm::CreateViewActions() {
    AddActions({
        {&ActZoomIn,
         "Zoom In",
         {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)},
         "zoomin",
         &TMainForm::ActZoomInExecute},
        {&ActZoomOut,
         "Zoom Out",
         {QKeySequence(Qt::CTRL | Qt::Key_Minus)},
         "zoomout",
         &TMainForm::ActZoomOutExecute},
        {&ActZoomActual,
         "Actual Size",
         {QKeySequence(Qt::CTRL | Qt::Key_0)},
         "",
         &TMainForm::ActZoomActualExecute},
        {&ActFit, "Fit", {QKeySequence(Qt::Key_Home)}, "fit", &TMainForm::ActFitExecute},
        {&ActFitSelection,
         "Fit Selection",
         {QKeySequence(Qt::SHIFT | Qt::Key_Home)},
         "",
         &TMainForm::ActFitSelectionExecute},
    });
    ItMarkerValues = new QAction(QStringLiteral("Marker Values"), this);
    ItMarkerValues->setCheckable(true);
    ItMarkerValues->setChecked(FMarkerValues);
    // Qt has already flipped a checkable action when triggered arrives, and ItMarkerValuesClick
    // flips it as well, so the extra flip here cancels Qt's. With the option on, a click turns it
    // off, this handler turns it on again, and ItMarkerValuesClick turns it off and stores that.
    connect(ItMarkerValues, &QAction::triggered, this, [this] {
        ItMarkerValues->setChecked(!ItMarkerValues->isChecked());
        ItMarkerValuesClick();
    });
}

// Flips the check mark itself before copying it to FMarkerValues, so a direct call toggles the
// option just as a menu click does. setChecked does not emit triggered, so the menu handler is not
// entered again.
void TMainForm::ItMarkerValuesClick() {
    ItMarkerValues->setChecked(!ItMarkerValues->isChecked());
    FMarkerValues = ItMarkerValues->isChecked();
    if (ActivDoc) ActivDoc->DocRepaint();
}

void TMainForm::ActZoomInExecute() {
    if (TDocView* v = ViewOf(ActivDoc)) v->ZoomIn();
}

void TMainForm::ActZoomOutExecute() {
    if (TDocView* v = ViewOf(ActivDoc)) v->ZoomOut();
}

void TMainForm::ActZoomActualExecute() {
    if (TDocView* v = ViewOf(ActivDoc)) v->SetZoom(1.0);
}

void TMainForm::ActFitExecute() {
    if (TDocView* v = ViewOf(ActivDoc)) v->Fit();
}

void TMainForm::ActFitSelectionExecute() {
    if (TDocView* v = ViewOf(ActivDoc)) v->FitSelection();
}

// Rounds to the nearest whole percent, so a zoom of 0.667 reads 67%. When the active document has
// no view, the panel is emptied.
void TMainForm::UpdateZoomStatus() {
    const TDocView* v = ViewOf(ActivDoc);
    SetStatusText(5, v ? QStringLiteral("%1%").arg(std::lround(v->Zoom() * 100)) : QString());
}

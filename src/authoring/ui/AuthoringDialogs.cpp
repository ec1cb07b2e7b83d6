/*
 * Builds the three authoring dialogs once, connects them to each other and to the palette rebuild,
 * and runs them on request. Compile Component goes on to the New Component dialog only when the
 * preparing step succeeds, and that dialog later opens the install form handed to it here.
 */
#include "authoring/ui/AuthoringDialogs.h"

#include "authoring/CompileCommand.h"
#include "authoring/ui/NewComponentForm.h"
#include "document/CrcDoc.h"
#include "library/ui/ConfigurePaletteForm.h"
#include "library/ui/InstallComponentForm.h"

TAuthoringDialogs::TAuthoringDialogs(TDocHost& host, QWidget* parent,
                                     std::function<void()> rebuildPalette) {
    FConfigure = new TConfigurePaletteForm(host, parent);
    FConfigure->SetPaletteRebuild(rebuildPalette);
    FNew = new TNewComponentForm(host, parent);
    FInstall = new TInstallComponentForm(host, parent);
    FInstall->SetPaletteRebuild(rebuildPalette);
    FNew->SetInstallForm(FInstall);
}

TAuthoringDialogs::~TAuthoringDialogs() {
    // A QPointer becomes null when the parent has already destroyed its child dialogs, so these
    // deletes cannot free a dialog twice.
    delete FInstall.data();
    delete FNew.data();
    delete FConfigure.data();
}

void TAuthoringDialogs::CompileComponent(TCircuitDoc& doc) {
    if (PrepareCompileComponent(doc)) NewComponent(doc, doc.CellSize());
}

void TAuthoringDialogs::NewComponent(TCircuitDoc& doc, int cellSize) {
    FNew->SetCellSize(cellSize);
    FNew->SetDocument(&doc);
    FNew->exec();
    // The form outlives this call, so it must not keep a pointer to a document that may be gone
    // later.
    FNew->SetDocument(nullptr);
}

void TAuthoringDialogs::InstallComponent() {
    FInstall->SetPath(QString());
    FInstall->exec();
}

void TAuthoringDialogs::ConfigurePalette() {
    FConfigure->Execute();
}

TNewComponentForm& TAuthoringDialogs::NewComponentForm() const {
    return *FNew;
}

TInstallComponentForm& TAuthoringDialogs::InstallComponentForm() const {
    return *FInstall;
}

TConfigurePaletteForm& TAuthoringDialogs::ConfigurePaletteForm() const {
    return *FConfigure;
}

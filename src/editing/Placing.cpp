// Placing an element chosen in the palette: a marker or a library component at the snapped
// pointer, named, selected and added to the tree.
#include "editing/CircuitEditor.h"
#include "files/DocTree.h"
#include "library/Lib.h"

void TCircuitEditor::PlaceElement(int32_t code, Qt::KeyboardModifiers shift) {
    const auto& reg = Lib().RegComponents();
    // A code that names no element kind or no registered class places nothing.
    if (!IsMarkerCode(code) && (code < 0 || size_t(code) >= reg.size())) return;

    ResetSelection();
    const int c = FCircuit.CellSize;
    TElement* element = nullptr;
    if (IsMarkerCode(code)) {
        auto marker = std::make_unique<TIOMarker>(code, c);
        // A 1-bit marker's box is centred on the grid point; any other element has its top-left
        // corner there.
        const int half = MarkerBits(code) == 1 ? c / 2 : 0;
        marker->SetPosition(FEdit.MovX - half, FEdit.MovY - half);
        const bool input = IsInputMarkerCode(code);
        marker->SetName(
            FCircuit.FreeName(input ? QStringLiteral("Input") : QStringLiteral("Output")));
        TIOMarker* m = &FCircuit.AddMarker(std::move(marker));
        (input ? FEdit.SelectedInputList : FEdit.SelectedOutputList).push_back(m);
        element = m;
    } else {
        const TLibComponent& rec = reg[size_t(code)];
        auto component = std::make_unique<TBaseComponent>(code, rec);
        component->SetPosition(FEdit.MovX, FEdit.MovY);
        component->SetName(FCircuit.FreeName(rec.ClassName));
        TBaseComponent* cmp = &FCircuit.AddComponent(std::move(component));
        FEdit.SelectedCompList.push_back(cmp);
        element = cmp;
    }
    SelectElement(*element);
    // The new element's row in the tree is selected as well.
    if (FTree.View)
        if (const QModelIndex item = FTree.View->ItemOf(element); item.isValid())
            FTree.View->SelectAdd(item);

    // With Ctrl held the palette keeps the element, so that every press places another one.
    if (!(shift & Qt::ControlModifier)) BackToSelectTool();
}

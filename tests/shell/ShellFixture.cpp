/*
 * Writes a three-gate library with its index, opens a main window over it and saves a small
 * circuit made from its gates. MakeLibrary has to run before StartForm, because the window gets
 * the library's path and builds its library on activation. GateId and WriteSampleCircuit read the
 * window's library, so they need StartForm first.
 */
#include "ShellFixture.h"

#include "library/Lib.h"
#include "library/LibIndex.h"
#include "support/CircuitBuilder.h"

#include <QApplication>

namespace {
TLibComponent Gate(const QString& name, int inputs) {
    TLibComponent c = SampleComponent(name, inputs, 1);
    return c;
}
} // namespace

void ShellTest::MakeLibrary() {
    ASSERT_TRUE(LibDir.IsValid());
    std::vector<TIndexComponent> items;
    for (const auto& [name, inputs] :
         {std::pair<const char*, int>{"And", 2}, {"Or", 2}, {"Not", 1}}) {
        const QString cls = QString::fromLatin1(name);
        // File, index entry and key must agree: "And" becomes Gates/TAnd.ga, listed as TAnd with
        // the same TestKey.
        ASSERT_TRUE(LibDir.WriteFile(QStringLiteral("Gates/T") + cls + QStringLiteral(".ga"),
                                     ComponentFileBytes(Gate(cls, inputs), TestKey(cls))));
        items.push_back({QStringLiteral("T") + cls, 1, TestKey(cls), {}});
    }
    ASSERT_TRUE(LibDir.WriteIndex(LibIndexBytes({{QStringLiteral("Gates"), 1, items}})));
}

void ShellTest::StartForm() {
    ASSERT_TRUE(Temp.isValid());
    Form = std::make_unique<TTestMainForm>(SettingsPath(), LibDir.Path());
    Form->show();
    Form->FormActivate();
    QApplication::processEvents();
}

// Registered names lack the T used in the index, so look up "Not", not "TNot". An unknown name
// gives -1.
int32_t ShellTest::GateId(const QString& className) const {
    const auto& reg = Form->Lib().RegComponents();
    for (size_t i = 0; i < reg.size(); ++i)
        if (reg[i].ClassName == className) return int32_t(i);
    return -1;
}

void ShellTest::WriteSampleCircuit(const QString& path) {
    TCircuitDoc doc(*Form);
    TCircuitBuilder b(doc);
    TIOMarker* in = b.AddInput(ecInput1, 100, 100, QStringLiteral("In"));
    TBaseComponent* gate =
        b.AddComponent(GateId(QStringLiteral("Not")), 200, 90, QStringLiteral("N1"));
    TIOMarker* out = b.AddOutput(ecOutput1, 400, 100, QStringLiteral("Out"));
    b.Connect(TCircuitBuilder::Out(in), TCircuitBuilder::In(gate, 0));
    b.Connect(TCircuitBuilder::Out(gate, 0), TCircuitBuilder::In(out));
    ASSERT_TRUE(doc.SaveToFile(path));
}

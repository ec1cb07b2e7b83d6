// Simulations of one program run on several threads at once while another thread paints the
// document: a build only reads the circuit, a program is never written after its build, each
// simulation writes only its own memory, and painting only reads. Built and run under
// ThreadSanitizer as well (scripts/test.sh).
#include "rendering/CircuitPaint.h"
#include "rendering/RenderImage.h"
#include "support/CircuitGen.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A * B for every A below `count` from `first`, B fixed, each run until stable in `sim`.
std::vector<uint32_t> Products(TSimulation sim, uint32_t first, uint32_t count, uint32_t b) {
    std::vector<uint32_t> got;
    sim.SetInput(1, b);
    for (uint32_t a = first; a < first + count; ++a) {
        sim.SetInput(0, a);
        EXPECT_TRUE(sim.Settle(TSettleResult::DefaultMaxRuns).Settled);
        got.push_back(sim.Output(0));
    }
    return got;
}

// The circuit with the wire values of `memory` (a memory of `program`; none: no values), painted
// from the circuit alone at full size, as far as the drawing area reaches.
QImage PaintValues(const TCircuit& circuit, const TLibrary& lib, const TProgram* program,
                   const TMemory* memory) {
    TPaintScene scene;
    scene.Circuit = &circuit;
    scene.Library = &lib;
    scene.Program = program;
    scene.Memory = memory;
    scene.Options.Highlighting = true;
    const QRect area = CircuitArea(scene, false) &
                       QRect(0, 0, TCircuitDoc::ContentWidth, TCircuitDoc::ContentHeight);
    QImage image(area.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintCircuit(painter, area, scene);
    return image;
}

TEST(SimulationThreads, TwoSimulationsOfOneProgramRunWhileAThirdThreadPaints) {
    TCircuitKit k;
    k.Host.Highlighting = true;    // the picture shows the values on the wires
    k.Host.MarkerValueText = true; // and beside the markers
    MakeMultiplier(k, 8);
    k.Doc->InputList()[0]->SetIntVal(200);
    k.Doc->InputList()[1]->SetIntVal(100);
    k.Doc->Compile();
    ASSERT_EQ(k.Doc->OutputWord(*k.Doc->OutputList()[0]), 20000u);
    const TCircuitDoc& doc = *k.Doc;
    // A program of the circuit as it stands (numbered by the document's build), built here from
    // the circuit alone.
    const TCircuit& circuit = doc.Circuit();
    const TBuild build = Compile(circuit, k.Host.Lib);
    ASSERT_FALSE(build.Unnumbered);
    const std::shared_ptr<const TProgram> program = build.Program;
    ASSERT_TRUE(program);
    EXPECT_EQ(build.Code, doc.Code());
    TSimulation warm(program);
    warm.SetInput(0, 3);
    warm.SetInput(1, 5);
    ASSERT_TRUE(warm.Settle(TSettleResult::DefaultMaxRuns).Settled);
    ASSERT_EQ(warm.Output(0), 15u);
    const TSimulation snapshot = warm;
    const TMemory memoryBefore = doc.Memory();

    std::vector<uint32_t> left, right;
    QImage pictures[3];
    std::thread one([&] { left = Products(TSimulation(program), 0, 256, 255); });
    std::thread two([&] { right = Products(snapshot, 0, 256, 37); });
    std::thread painter([&] {
        // At full size with text and at a quarter size (plain boxes and lines).
        pictures[0] = RenderDocumentImage(doc, 10, 1.0);
        pictures[1] = RenderDocumentImage(doc, 10, 0.25);
        // And a snapshot of a simulation, from the const circuit without the document.
        pictures[2] = PaintValues(circuit, k.Host.Lib, program.get(), &snapshot.Memory());
    });
    one.join();
    two.join();
    painter.join();

    ASSERT_EQ(left.size(), 256u);
    ASSERT_EQ(right.size(), 256u);
    for (uint32_t a = 0; a < 256; ++a) {
        EXPECT_EQ(left[a], a * 255u) << a;
        EXPECT_EQ(right[a], a * 37u) << a;
    }
    // The document's own state is as the last Run left it, and so is the picture of it.
    EXPECT_EQ(doc.Memory(), memoryBefore);
    EXPECT_EQ(doc.OutputWord(*doc.OutputList()[0]), 20000u);
    EXPECT_EQ(pictures[0], RenderDocumentImage(doc, 10, 1.0));
    EXPECT_EQ(pictures[1], RenderDocumentImage(doc, 10, 0.25));
    EXPECT_FALSE(pictures[0].isNull());
    EXPECT_EQ(pictures[2], PaintValues(circuit, k.Host.Lib, program.get(), &snapshot.Memory()));
    // The snapshot's values show: its picture is neither the plain drawing nor the document's.
    EXPECT_NE(pictures[2], PaintValues(circuit, k.Host.Lib, nullptr, nullptr));
    EXPECT_NE(pictures[2], PaintValues(circuit, k.Host.Lib, program.get(), &doc.Memory()));
}

// Copies share the program and nothing else: one copy's inputs and cells do not reach another.
TEST(SimulationThreads, ACopyIsASnapshotThatGoesOnByItself) {
    TCircuitKit k;
    MakeSRLatch(k);
    k.Doc->Build();
    TSimulation latch(k.Doc->Program());
    latch.SetInput(0, 1); // S
    latch.Settle(100);
    const TSimulation set = latch;
    latch.SetInput(0, 0);
    latch.SetInput(1, 1); // R
    latch.Settle(100);
    EXPECT_EQ(set.Program(), latch.Program());
    EXPECT_EQ(set.Input(0), 1u);
    EXPECT_EQ(set.Output(0), 1u); // Q
    EXPECT_EQ(latch.Output(0), 0u);
    // The copy holds its state: with both inputs low it stays set, the original stays reset.
    TSimulation held = set;
    held.SetInput(0, 0);
    latch.SetInput(1, 0);
    held.Settle(100);
    latch.Settle(100);
    EXPECT_EQ(held.Output(0), 1u);
    EXPECT_EQ(latch.Output(0), 0u);
}

} // namespace

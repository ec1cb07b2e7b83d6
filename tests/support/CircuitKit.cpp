/*
 * Looks up nodes after a build, registers hand-made classes and writes the gate library to disk.
 * The lookups turn the node numbers a program reports back into node pointers. The library writer
 * registers the gates in a scratch library, writes one file for each and lists them in an index
 * under the same keys.
 */
#include "CircuitKit.h"

#include "library/Lib.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>

std::vector<const TLinkNode*> TCircuitKit::NodesByNumber(const TCircuitDoc& doc) {
    std::vector<const TLinkNode*> nodes(doc.Circuit().NodeCount(), nullptr);
    // A junction is listed by two links and lands in the same slot twice. A number outside the
    // table is skipped, and slots that no node claims stay null.
    auto file = [&nodes](const TLinkNode* n) {
        if (n && n->Index < nodes.size()) nodes[n->Index] = n;
    };
    for (const auto& link : doc.LinkList())
        for (const TLinkNode* n : link->Nodes)
            file(n);
    for (const auto& c : doc.ComponentList())
        file(c->MainNode());
    return nodes;
}

const TLinkNode* TCircuitKit::Tail(const TLinkNode* n) const {
    // Without a program the result is null, just as for a net without a source.
    const int32_t s = Doc->Program() ? Doc->Program()->SourceOf(*n) : -1;
    return s < 0 ? nullptr : NodesByNumber(*Doc).at(size_t(s));
}

int32_t TCircuitKit::AddClass(const QString& name, int inputs, int outputs, int32_t memLen,
                              TCodeList code, std::vector<TRegOutRec> regs) {
    TLibComponent r;
    r.ClassName = name;
    // Tall enough for the last pin row: 3 pins take rows 1, 3 and 5 and give a height of 71.
    QImage body(31, 10 * (2 * std::max(inputs, outputs) + 1) + 1, QImage::Format_RGB888);
    body.fill(Qt::white);
    r.CompBodyBmp.SetFromImage(body);
    for (int i = 0; i < inputs; ++i) {
        r.InputPosArray.push_back(1 + 2 * i);
        r.InputIndexArray.push_back(i);
    }
    for (int i = 0; i < outputs; ++i) {
        r.OutputPosArray.push_back(1 + 2 * i);
        r.OutputIndexArray.push_back(i);
    }
    r.RegOutputArray = std::move(regs);
    r.MemoryLen = memLen;
    r.CodeLen = int32_t(code.size());
    r.Code = std::move(code);
    // The name is padded with k's or cut to 64 characters, so two names must differ there by more
    // than trailing k's.
    r.CompKey = (name + QString(64, QLatin1Char('k'))).left(64); // distinct per class
    return Host.Lib.AddComponent(std::move(r));
}

bool WriteGateLibrary(const QString& libDir) {
    TLibrary scratch(1u);
    RegisterTestGates(scratch);
    if (!QDir().mkpath(libDir + QStringLiteral("Gates"))) return false;
    QByteArray index("\xEF\xBB\xBF");
    auto line = [&index](const QString& text) { index += text.toUtf8() + "\r\n"; };
    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(QStringLiteral("  <Wirebook>"));
    line(QStringLiteral("    <Tab>"));
    line(QStringLiteral("      <Name><![CDATA[Gates]]></Name>"));
    line(QStringLiteral("      <Show>True</Show>"));
    for (const TLibComponent& rec : scratch.RegComponents()) {
        // And is listed as TAnd and stored in Gates/TAnd.ga.
        const QString cls = QStringLiteral("T") + rec.ClassName;
        if (!WriteComponentFile(libDir + QStringLiteral("Gates/") + cls + QStringLiteral(".ga"),
                                rec, rec.CompKey))
            return false;
        line(QStringLiteral("      <Component>"));
        line(QStringLiteral("        <ClassName><![CDATA[") + cls +
             QStringLiteral("]]></ClassName>"));
        line(QStringLiteral("        <Show>True</Show>"));
        line(QStringLiteral("        <Key><![CDATA[") + rec.CompKey + QStringLiteral("]]></Key>"));
        line(QStringLiteral("      </Component>"));
    }
    line(QStringLiteral("    </Tab>"));
    line(QStringLiteral("  </Wirebook>"));
    // Written last, so a component file that fails returns before the index is touched. A short
    // write counts as failure too.
    QFile f(libDir + QStringLiteral("Lib.xml"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(index) == index.size();
}

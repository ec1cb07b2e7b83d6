// Verilog export: the circuit as modules of continuous assignments.
//
// A component class becomes a module whose ports are its pins and whose body has one assignment
// per instruction of its code. A cell written by one instruction is the wire c<cell>; a cell
// written by several gets one wire per write, c<cell>_<instruction>, and every read names the
// write that the straight run of the code would have left in the cell at that point: the last
// earlier write, or, when the read comes first (a loop inside the component), the last write of
// the previous run. A cell nothing writes reads 0. Output pins follow the register-output records
// the way linking does, so an instance of the module gives on its pins what the linked circuit
// holds in their cells.
//
// The top module has one port per marker and one instance per placed component. Every source pin
// of the drawing (a component output) drives one wire named after the link on that pin; a pin
// reads the wire of its net's source as tracing found it, and an unconnected or untraced pin
// reads 0. A settled run of the circuit and the netlist agree; feedback loops come out as the
// combinational loops they are.
#include "export/VerilogWriter.h"
#include "files/WriteFile.h"

#include "compiler/Program.h"
#include "library/Lib.h"
#include "model/Circuit.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <map>
#include <unordered_map>

namespace {

const QString kZero = QStringLiteral("1'b0");

bool IsKeyword(const QString& name) {
    // Verilog-2005 keywords, and the SystemVerilog ones a tool may read the file with.
    static const QSet<QString> words = [] {
        const QString all = QStringLiteral(
            "always and assign automatic begin buf bufif0 bufif1 case casex casez cell cmos "
            "config deassign default defparam design disable edge else end endcase endconfig "
            "endfunction endgenerate endmodule endprimitive endspecify endtable endtask "
            "event for force forever fork function generate genvar highz0 highz1 if ifnone "
            "incdir include initial inout input instance integer join large liblist library "
            "localparam macromodule medium module nand negedge nmos nor noshowcancelled not "
            "notif0 notif1 or output parameter pmos posedge primitive pull0 pull1 pulldown "
            "pullup pulsestyle_onevent pulsestyle_ondetect rcmos real realtime reg release "
            "repeat rnmos rpmos rtran rtranif0 rtranif1 scalared showcancelled signed small "
            "specify specparam strong0 strong1 supply0 supply1 table task time tran tranif0 "
            "tranif1 tri tri0 tri1 triand trior trireg unsigned use uwire vectored wait wand "
            "weak0 weak1 while wire wor xnor xor bit byte int logic longint shortint "
            "interface package class type typedef struct union enum string void import "
            "export");
        const QStringList list = all.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QSet<QString>(list.begin(), list.end());
    }();
    return words.contains(name);
}

bool IsPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(name).hasMatch() && !IsKeyword(name);
}

// Names given out in one module scope, each once: a taken name gets "_2", "_3", ... appended.
class TNameScope {
public:
    QString Take(const QString& wanted) {
        QString name = wanted.isEmpty() ? QStringLiteral("_") : wanted;
        QString id = TVerilogWriter::Identifier(name);
        for (int k = 2; FTaken.contains(id); ++k)
            id = TVerilogWriter::Identifier(name + QStringLiteral("_%1").arg(k));
        FTaken.insert(id);
        return id;
    }

private:
    QSet<QString> FTaken;
};

// ---- one component class ------------------------------------------------------------------------

// The port names of a class: its pin names made into identifiers ("A[3]" gives "A_3") when every
// one of them is usable, otherwise in0.. and out0...
struct TClassPorts {
    QStringList In, Out;
};

TClassPorts PortsOf(const TLibComponent& lib) {
    const int nIn = int(lib.InputPosArray.size()), nOut = int(lib.OutputPosArray.size());
    static const QRegularExpression bit(QStringLiteral("\\[([0-9]+)\\]$"));
    static const QRegularExpression cellWire(QStringLiteral("^c[0-9]+(_[0-9]+)?$"));
    TClassPorts named;
    QSet<QString> seen;
    bool usable = lib.InputNames.size() == nIn && lib.OutputNames.size() == nOut;
    auto take = [&](const QStringList& names, QStringList& out) {
        for (const QString& raw : names) {
            QString n = raw;
            n.replace(bit, QStringLiteral("_\\1"));
            if (!IsPlainIdentifier(n) || cellWire.match(n).hasMatch() || seen.contains(n))
                usable = false;
            seen.insert(n);
            out << n;
        }
    };
    if (usable) {
        take(lib.InputNames, named.In);
        take(lib.OutputNames, named.Out);
    }
    if (usable) return named;
    TClassPorts plain;
    for (int k = 0; k < nIn; ++k)
        plain.In << QStringLiteral("in%1").arg(k);
    for (int k = 0; k < nOut; ++k)
        plain.Out << QStringLiteral("out%1").arg(k);
    return plain;
}

bool WritesCell(const TCodeRec& c) {
    return c.Op <= opCopy;
}

// The cells of one class's code and the wires that carry them.
class TClassCode {
public:
    TClassCode(const TLibComponent& lib, const TClassPorts& ports) : FLib(lib), FPorts(ports) {
        for (size_t k = 0; k < lib.Code.size(); ++k)
            if (WritesCell(lib.Code[k]) && InMemory(lib.Code[k].R))
                FWriters[lib.Code[k].R].push_back(k);
    }

    // The wire instruction k writes.
    QString ResultWire(size_t k) const {
        const uint32_t cell = FLib.Code[k].R;
        return FWriters.at(cell).size() == 1 ? QStringLiteral("c%1").arg(cell)
                                             : QStringLiteral("c%1_%2").arg(cell).arg(k);
    }
    // What a cell holds when instruction k reads it.
    QString CellBefore(uint32_t cell, size_t k) const {
        const auto it = FWriters.find(cell);
        if (!InMemory(cell) || it == FWriters.end()) return kZero;
        size_t writer = it->second.back(); // the previous run's last write
        for (size_t w : it->second)
            if (w < k) writer = w;
        return ResultWire(writer);
    }
    // What a cell holds when the code has run.
    QString CellAfter(uint32_t cell) const { return CellBefore(cell, FLib.Code.size()); }
    // An operand: an input pin, or a cell of the component.
    QString Operand(uint32_t cell, int16_t pin, size_t k) const {
        if (pin == -1) return CellBefore(cell, k);
        return pin >= 0 && pin < FPorts.In.size() ? FPorts.In.at(pin) : kZero;
    }

    // The value of output pin j, as linking gives the pin its cell.
    QString OutputSource(int j) const {
        QString src = kZero;
        for (const TCodeRec& c : FLib.Code)
            if (c.Rb == j) src = InMemory(c.R) ? CellAfter(c.R) : kZero;
        if (size_t(j) >= FLib.RegOutputArray.size()) return src;
        const TRegOutRec& e = FLib.RegOutputArray[size_t(j)];
        if (e.R == -1) return src;
        if (e.Rb == -1) {
            // The last instruction that names the cell, in any field, says where it is.
            const uint32_t cell = uint32_t(e.R);
            QString named = kZero;
            for (size_t k = 0; k < FLib.Code.size(); ++k) {
                const TCodeRec& c = FLib.Code[k];
                if (c.I1 == cell) named = Operand(c.I1, c.I1b, FLib.Code.size());
                if (c.I2 == cell) named = Operand(c.I2, c.I2b, FLib.Code.size());
                if (c.R == cell) named = InMemory(cell) ? CellAfter(cell) : kZero;
            }
            return named;
        }
        if (e.Rb >= 0 && e.Rb < FPorts.In.size()) return FPorts.In.at(e.Rb);
        return src;
    }

    // Every wire, in the order of the instructions that write them.
    QStringList Wires() const {
        QStringList wires;
        for (size_t k = 0; k < FLib.Code.size(); ++k)
            if (Writes(k)) wires << ResultWire(k);
        return wires;
    }
    bool Writes(size_t k) const { return WritesCell(FLib.Code[k]) && InMemory(FLib.Code[k].R); }

private:
    bool InMemory(uint32_t cell) const { return int64_t(cell) < int64_t(FLib.MemoryLen); }

    const TLibComponent& FLib;
    const TClassPorts& FPorts;
    std::map<uint32_t, std::vector<size_t>> FWriters;
};

QString Assignment(const TCodeRec& c, const QString& a, const QString& b) {
    switch (c.Op) {
    case opAnd:
        return a + QStringLiteral(" & ") + b;
    case opOr:
        return a + QStringLiteral(" | ") + b;
    case opNot:
        return QStringLiteral("~") + a;
    default:
        return a;
    }
}

void WriteClassModule(QTextStream& out, const QString& moduleName, const TLibComponent& lib,
                      const TClassPorts& ports) {
    out << "// " << moduleName << ": " << ports.In.size() << " inputs, " << ports.Out.size()
        << " outputs, " << lib.Code.size() << " instructions over " << lib.MemoryLen << " cells\n";
    out << "module " << moduleName << " (";
    QStringList decls;
    for (const QString& p : ports.In)
        decls << QStringLiteral("    input wire ") + p;
    for (const QString& p : ports.Out)
        decls << QStringLiteral("    output wire ") + p;
    out << (decls.isEmpty() ? QString() : "\n" + decls.join(QStringLiteral(",\n")) + "\n");
    out << ");\n";
    // A class that takes no memory is left out of the circuit's code: its outputs carry 0.
    const bool linked = lib.MemoryLen > 0;
    if (linked) {
        const TClassCode code(lib, ports);
        for (const QString& w : code.Wires())
            out << "    wire " << w << ";\n";
        for (size_t k = 0; k < lib.Code.size(); ++k) {
            if (!code.Writes(k)) continue;
            const TCodeRec& c = lib.Code[k];
            out << "    assign " << code.ResultWire(k) << " = "
                << Assignment(c, code.Operand(c.I1, c.I1b, k), code.Operand(c.I2, c.I2b, k))
                << ";\n";
        }
        for (int j = 0; j < ports.Out.size(); ++j)
            out << "    assign " << ports.Out.at(j) << " = " << code.OutputSource(j) << ";\n";
    } else {
        for (const QString& p : ports.Out)
            out << "    assign " << p << " = " << kZero << ";\n";
    }
    out << "endmodule\n\n";
}

QString ClassModuleName(const TLibComponent& lib) {
    return lib.ClassName.startsWith(QLatin1Char('T')) ? lib.ClassName
                                                      : QStringLiteral("T") + lib.ClassName;
}

QString Range(int bits) {
    return bits > 1 ? QStringLiteral("[%1:0] ").arg(bits - 1) : QString();
}

QString BitOf(const QString& port, int bits, int k) {
    return bits > 1 ? port + QStringLiteral("[%1]").arg(k) : port;
}

} // namespace

QString TVerilogWriter::Identifier(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("_");
    if (IsPlainIdentifier(name)) return name;
    QString escaped;
    for (QChar ch : name)
        escaped += (ch.unicode() > 32 && ch.unicode() < 127) ? ch : QLatin1Char('_');
    return QStringLiteral("\\") + escaped + QLatin1Char(' ');
}

QString TVerilogWriter::ModuleNameFor(const QString& circuitPath) {
    return QFileInfo(circuitPath).completeBaseName();
}

QByteArray TVerilogWriter::Text(const QString& topName) const {
    QString text;
    QTextStream out(&text);

    // 1. The build says the source of every pin's net.
    const TLibComponentCollection& reg = FLib.RegComponents();
    auto classOf = [&](const TBaseComponent& c) -> const TLibComponent* {
        return c.LibID() >= 0 && size_t(c.LibID()) < reg.size() ? &reg[size_t(c.LibID())] : nullptr;
    };

    // 2. One module per class the drawing uses, in library order.
    std::map<int32_t, TClassPorts> classes;
    for (const auto& c : FCircuit.ComponentList)
        if (const TLibComponent* lib = classOf(*c)) classes.emplace(c->LibID(), PortsOf(*lib));
    TNameScope modules;
    std::map<int32_t, QString> moduleNames;
    for (const auto& [id, ports] : classes)
        moduleNames[id] = modules.Take(ClassModuleName(reg[size_t(id)]));
    const QString top = modules.Take(topName);

    out << "// " << top << ": written by Wirebook from the circuit's component code\n";
    out << "`default_nettype none\n\n";
    for (const auto& [id, ports] : classes)
        WriteClassModule(out, moduleNames[id], reg[size_t(id)], ports);

    // 3. Ports: one per marker, inputs first, in list order.
    TNameScope scope;
    // Source pin -> what carries it, and the same by the pin's node number (the program names a
    // net's source by number).
    std::unordered_map<const TLinkNode*, QString> sources;
    std::unordered_map<int32_t, QString> byNumber;
    auto carry = [&](const TLinkNode* pin, const QString& name) {
        sources[pin] = name;
        if (pin->Index != TLinkNode::kNoIndex) byNumber[int32_t(pin->Index)] = name;
    };
    QStringList decls;
    for (const auto& m : FCircuit.InputList) {
        const QString port = scope.Take(m->Name());
        const int bits = m->Bits();
        decls << QStringLiteral("    input wire ") + Range(bits) + port;
        if (bits == 1) {
            if (m->MainNode()) carry(m->MainNode(), port);
        } else {
            for (size_t k = 0; k < m->Input().size(); ++k)
                if (m->Input()[k]) carry(m->Input()[k], BitOf(port, bits, int(k)));
        }
    }
    struct TOutPort {
        QString Name;
        const TIOMarker* Marker;
    };
    std::vector<TOutPort> outPorts;
    for (const auto& m : FCircuit.OutputList) {
        outPorts.push_back({scope.Take(m->Name()), m.get()});
        decls << QStringLiteral("    output wire ") + Range(m->Bits()) + outPorts.back().Name;
    }
    out << "module " << top << " (";
    out << (decls.isEmpty() ? QString() : "\n" + decls.join(QStringLiteral(",\n")) + "\n");
    out << ");\n";

    // 4. Instance names, then one wire per component output pin, named after its link.
    std::unordered_map<const TLink*, int> linkIndex;
    for (size_t i = 0; i < FCircuit.LinkList.size(); ++i)
        linkIndex[FCircuit.LinkList[i].get()] = int(i);
    const QStringList& linkNames = FCircuit.LinkListNames;
    std::vector<QString> instances;
    for (const auto& c : FCircuit.ComponentList)
        instances.push_back(scope.Take(c->Name()));
    QStringList wires;
    for (size_t i = 0; i < FCircuit.ComponentList.size(); ++i) {
        const TBaseComponent& c = *FCircuit.ComponentList[i];
        if (!classOf(c)) continue;
        const TClassPorts& ports = classes.at(c.LibID());
        for (size_t j = 0; j < c.Output().size() && j < size_t(ports.Out.size()); ++j) {
            const PLinkNode pin = c.Output()[j];
            if (!pin) continue;
            QString name;
            if (const auto it = linkIndex.find(pin->OwnerLink);
                it != linkIndex.end() && it->second < linkNames.size())
                name = linkNames.at(it->second);
            if (name.isEmpty()) name = c.Name() + QLatin1Char('_') + ports.Out.at(int(j));
            carry(pin, scope.Take(name));
            wires << sources[pin];
        }
    }
    for (const QString& w : wires)
        out << "    wire " << w << ";\n";
    if (!wires.isEmpty()) out << "\n";
    auto netOf = [&](PLinkNode pin) {
        const int32_t src = pin ? FProgram.SourceOf(*pin) : -1;
        if (src < 0) return kZero;
        const auto it = byNumber.find(src);
        return it == byNumber.end() ? kZero : it->second;
    };

    // 5. The instances, in placement order.
    for (size_t i = 0; i < FCircuit.ComponentList.size(); ++i) {
        const TBaseComponent& c = *FCircuit.ComponentList[i];
        if (!classOf(c)) {
            out << "    // " << c.Name() << ": its class is not in the library\n";
            continue;
        }
        const TClassPorts& ports = classes.at(c.LibID());
        QStringList conns;
        for (int k = 0; k < ports.In.size(); ++k) {
            const PLinkNode pin = size_t(k) < c.Input().size() ? c.Input()[size_t(k)] : nullptr;
            conns << QStringLiteral("        .%1(%2)").arg(ports.In.at(k), netOf(pin));
        }
        for (int j = 0; j < ports.Out.size(); ++j) {
            const PLinkNode pin = size_t(j) < c.Output().size() ? c.Output()[size_t(j)] : nullptr;
            conns << QStringLiteral("        .%1(%2)")
                         .arg(ports.Out.at(j), pin ? sources.at(pin) : QString());
        }
        out << "    " << moduleNames.at(c.LibID()) << " " << instances[i] << " (\n"
            << conns.join(QStringLiteral(",\n")) << "\n    );\n";
    }

    // 6. The outputs: each bit reads its net; a bit without a wire is 0.
    if (!outPorts.empty()) out << "\n";
    for (const TOutPort& p : outPorts) {
        const int bits = p.Marker->Bits();
        if (bits == 1) {
            out << "    assign " << p.Name << " = " << netOf(p.Marker->MainNode()) << ";\n";
            continue;
        }
        const TLinkCollection& pins = p.Marker->Output();
        for (int k = 0; k < bits; ++k) {
            const PLinkNode pin = size_t(k) < pins.size() ? pins[size_t(k)] : nullptr;
            out << "    assign " << BitOf(p.Name, bits, k) << " = " << netOf(pin) << ";\n";
        }
    }
    out << "endmodule\n";
    out << "`default_nettype wire\n";
    out.flush();
    return text.toUtf8();
}

bool TVerilogWriter::Write(const QString& path, const QString& topName, QString* error) const {
    return WriteFileInOneStep(path, Text(topName), error);
}

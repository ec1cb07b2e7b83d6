// A circuit file as plain records, written and parsed by the test itself, so that tests can make
// a file with any field set to any value.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <optional>
#include <stdexcept>
#include <vector>

// Turns a tree of plain structs into the bytes of a circuit file and back. Bytes() stores the
// headers of the links first, then their entries as one table, then the components, then the input
// and output markers; Parse() reads in that same order, so a change to one needs the same change
// to the other. A set optional replaces only the stored number, while the elements written still
// come from the vector. Parse() leaves the optionals empty.
struct TRawEntry {
    uint8_t Flag = 0;
    int32_t Number = 0, X = 0, Y = 0;
    uint8_t Type = 0, Place = 0;
    int32_t Owner = -1, Up = -1, Down = -1, Left = -1, Right = -1, Parent = -1, Main = -1;
};

// The name and count go into the header list, the entries into the shared table after the last
// header. An entry takes 43 bytes there: three single bytes and ten 32-bit numbers.
struct TRawLink {
    QString Name;
    std::vector<TRawEntry> Entries;
    std::optional<int32_t> NameLength, Count; // stored instead of the true values
};

struct TRawComponent {
    QString Name, Key;
    int32_t X = 0, Y = 0;
    std::vector<int32_t> In, Out;
    std::optional<int32_t> InCount, OutCount;
};

// LibID decides which pin fields follow X and Y. A default marker has LibID -3 and no pins, so
// Pins needs an element before Bytes() is called, otherwise at(0) throws.
struct TRawMarker {
    QString Name;
    int32_t LibID = -3, X = 0, Y = 0;
    std::vector<int32_t> Pins; // -3, -4: exactly one; multi-bit: the pins after the count
    // Used only for LibID -5 to -10, the kinds that store a pin count.
    std::optional<int32_t> Count;
};

struct TRawFile {
    std::vector<TRawLink> Links;
    std::vector<TRawComponent> Comps;
    std::vector<TRawMarker> Inputs, Outputs;
    std::optional<int32_t> LinkCount, CompCount, InputCount, OutputCount;

    // Position of entry k of link l in the entry table.
    int32_t EntryIndex(size_t l, size_t k) const {
        // Adds up the entries of the links before l: with links of 2 and 3 entries, l = 1 and k =
        // 1 give 2 + 1 = 3.
        int32_t i = 0;
        for (size_t j = 0; j < l; ++j)
            i += int32_t(Links[j].Entries.size());
        return i + int32_t(k);
    }
    // One past the last link, so the sum covers them all.
    int32_t EntryCount() const { return EntryIndex(Links.size(), 0); }
    TRawEntry& Entry(int32_t index) {
        // The inverse of EntryIndex: with links of 2 and 3 entries, index 3 passes the first link,
        // becomes 1 and picks the second entry of the second link. The index must not be negative.
        for (TRawLink& l : Links) {
            if (index < int32_t(l.Entries.size())) return l.Entries[size_t(index)];
            index -= int32_t(l.Entries.size());
        }
        throw std::out_of_range("entry");
    }

    QByteArray Bytes() const {
        QByteArray b;
        auto i32 = [&](int32_t v) {
            char c[4];
            qToLittleEndian(v, c);
            b.append(c, 4);
        };
        auto str = [&](const QString& s, std::optional<int32_t> len = {}) {
            // The override changes the prefix only; the characters of s are still written in full,
            // two bytes each.
            i32(len.value_or(int32_t(s.size())));
            for (QChar ch : s) {
                b.append(char(ch.unicode() & 0xFF));
                b.append(char(ch.unicode() >> 8));
            }
        };
        i32(LinkCount.value_or(int32_t(Links.size())));
        for (const TRawLink& l : Links) {
            str(l.Name, l.NameLength);
            i32(l.Count.value_or(int32_t(l.Entries.size())));
        }
        for (const TRawLink& l : Links)
            for (const TRawEntry& e : l.Entries) {
                b.append(char(e.Flag));
                i32(e.Number);
                i32(e.X);
                i32(e.Y);
                b.append(char(e.Type));
                b.append(char(e.Place));
                for (int32_t v : {e.Owner, e.Up, e.Down, e.Left, e.Right, e.Parent, e.Main})
                    i32(v);
            }
        i32(CompCount.value_or(int32_t(Comps.size())));
        for (const TRawComponent& c : Comps) {
            str(c.Name);
            str(c.Key);
            i32(c.X);
            i32(c.Y);
            i32(c.InCount.value_or(int32_t(c.In.size())));
            for (int32_t v : c.In)
                i32(v);
            i32(c.OutCount.value_or(int32_t(c.Out.size())));
            for (int32_t v : c.Out)
                i32(v);
        }
        for (int side = 0; side < 2; ++side) {
            const auto& list = side == 0 ? Inputs : Outputs;
            i32((side == 0 ? InputCount : OutputCount).value_or(int32_t(list.size())));
            for (const TRawMarker& m : list) {
                str(m.Name);
                i32(m.LibID);
                i32(m.X);
                i32(m.Y);
                // Any other LibID ends after Y, with no pin fields.
                if (m.LibID == -3 || m.LibID == -4) {
                    i32(m.Pins.at(0));
                } else if (m.LibID <= -5 && m.LibID >= -10) {
                    i32(m.Count.value_or(int32_t(m.Pins.size())));
                    for (int32_t v : m.Pins)
                        i32(v);
                }
            }
        }
        return b;
    }

    // Parses a well-formed file (throws on a short one).
    static TRawFile Parse(const QByteArray& data) {
        TRawFile f;
        qsizetype at = 0;
        auto i32 = [&]() {
            // Checked before the read, so a short file throws instead of reading past the buffer.
            if (at + 4 > data.size()) throw std::out_of_range("short");
            const int32_t v = qFromLittleEndian<int32_t>(data.constData() + at);
            at += 4;
            return v;
        };
        auto u8 = [&]() {
            if (at + 1 > data.size()) throw std::out_of_range("short");
            return uint8_t(data[at++]);
        };
        auto str = [&]() {
            const int32_t n = i32();
            QString s;
            for (int32_t k = 0; k < n; ++k) {
                // The two initialisers run in order, so the low byte is taken first.
                const uint8_t lo = u8(), hi = u8();
                s.append(QChar(char16_t(lo | (hi << 8))));
            }
            return s;
        };
        // A negative count becomes a huge size_t, which resize refuses by throwing.
        f.Links.resize(size_t(i32()));
        for (TRawLink& l : f.Links) {
            l.Name = str();
            // Sets how many entries the loop below reads for this link; the table itself carries
            // no counts.
            l.Entries.resize(size_t(i32()));
        }
        for (TRawLink& l : f.Links)
            for (TRawEntry& e : l.Entries) {
                e.Flag = u8();
                e.Number = i32();
                e.X = i32();
                e.Y = i32();
                e.Type = u8();
                e.Place = u8();
                for (int32_t* v : {&e.Owner, &e.Up, &e.Down, &e.Left, &e.Right, &e.Parent, &e.Main})
                    *v = i32();
            }
        f.Comps.resize(size_t(i32()));
        for (TRawComponent& c : f.Comps) {
            c.Name = str();
            c.Key = str();
            c.X = i32();
            c.Y = i32();
            c.In.resize(size_t(i32()));
            for (int32_t& v : c.In)
                v = i32();
            c.Out.resize(size_t(i32()));
            for (int32_t& v : c.Out)
                v = i32();
        }
        for (auto* list : {&f.Inputs, &f.Outputs}) {
            list->resize(size_t(i32()));
            for (TRawMarker& m : *list) {
                m.Name = str();
                m.LibID = i32();
                m.X = i32();
                m.Y = i32();
                if (m.LibID == -3 || m.LibID == -4) {
                    m.Pins = {i32()};
                } else if (m.LibID <= -5 && m.LibID >= -10) {
                    m.Pins.resize(size_t(i32()));
                    for (int32_t& v : m.Pins)
                        v = i32();
                }
            }
        }
        // Leftover bytes mean that the layout was misread, so they count as an error too.
        if (at != data.size()) throw std::out_of_range("trailing bytes");
        return f;
    }
};

// Reading and writing the library index. The reader walks the document with a streaming parser
// and never recurses, so deeply nested input costs no stack; unknown elements are skipped.
#include "library/LibIndex.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

namespace {

// ---- the attribute bound --------------------------------------------------------------------

// The text as the XML reader will see its markup: UTF-16 and UTF-32 input (told by a byte order
// mark or by where the zero bytes of the first "<" fall) decoded, anything else byte by byte,
// which keeps every ASCII character of the markup where it is in UTF-8 and the 8-bit encodings.
QString MarkupText(const QByteArray& bytes) {
    const std::optional<QStringConverter::Encoding> enc =
        QStringConverter::encodingForData(bytes, u'<');
    if (enc && *enc != QStringConverter::Utf8) return QStringDecoder(*enc).decode(bytes);
    return QString::fromLatin1(bytes);
}

// A forward scan over the markup for what would give one element very many attributes, without
// checking well-formedness (the parser does that afterwards). Attributes reach an element from
// its start tag (also a start tag inside an entity's text) and from attribute-list declarations
// of the document type, which parameter entities could repeat without bound. So the scan counts
// the "=" of every start tag outside quoted values, and in a document type declaration every "="
// (entity texts included) and a third of the words of the attribute-list declarations (an
// attribute takes three: name, type, default); it refuses parameter entities outright. Text,
// comments, CDATA sections and processing instructions are skipped.
class TAttributeScan {
public:
    explicit TAttributeScan(QStringView s) : S(s) {}

    // Empty when nothing exceeds `limit`; else what did, with the offset where it starts.
    QString Check(int limit) {
        while (I < S.size()) {
            const qsizetype start = I;
            if (S[I] != u'<') {
                ++I;
            } else if (At(u"<!--")) {
                SkipPast(u"-->");
            } else if (At(u"<![CDATA[")) {
                SkipPast(u"]]>");
            } else if (At(u"<?")) {
                SkipPast(u"?>");
            } else if (At(u"<!")) {
                const TDeclaration d = Declaration();
                if (d.ParameterEntity)
                    return QStringLiteral("character %1: a parameter entity").arg(start);
                if (d.Equals + (d.AttlistWords + 2) / 3 > limit)
                    return QStringLiteral("character %1: a document type declaring more than %2 "
                                          "attributes")
                        .arg(start)
                        .arg(limit);
            } else if (StartTagAttributes() > limit) {
                return QStringLiteral("character %1: an element with more than %2 attributes")
                    .arg(start)
                    .arg(limit);
            }
        }
        return {};
    }

private:
    struct TDeclaration {
        qsizetype Equals = 0, AttlistWords = 0;
        bool ParameterEntity = false;
    };

    static bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }
    bool At(QStringView what) const { return S.mid(I).startsWith(what); }
    void SkipPast(QStringView end) {
        const qsizetype at = S.indexOf(end, I + 1);
        I = at < 0 ? S.size() : at + end.size();
    }
    // Past the quoted text at I; returns the number of "=" in it.
    qsizetype SkipQuoted() {
        const qsizetype at = S.indexOf(S[I], I + 1);
        const qsizetype end = at < 0 ? S.size() : at + 1;
        const qsizetype equals = S.mid(I, end - I).count(u'=');
        I = end;
        return equals;
    }
    // "<!DOCTYPE ... [ ... ]>" (or any other "<!" declaration) with the declarations inside it.
    TDeclaration Declaration() {
        TDeclaration d;
        I += 2;
        int depth = 0;
        bool attlist = false, inWord = false;
        while (I < S.size()) {
            const QChar c = S[I];
            const bool space = c.isSpace();
            if (attlist && !space && !inWord && c != u'>') ++d.AttlistWords;
            inWord = !space;
            if (IsQuote(c)) {
                d.Equals += SkipQuoted();
            } else if (At(u"<!--")) {
                SkipPast(u"-->");
            } else if (At(u"<?")) {
                SkipPast(u"?>");
            } else if (At(u"<!ATTLIST")) {
                attlist = true;
                inWord = false;
                I += 9;
            } else {
                ++I;
                if (c == u'%') d.ParameterEntity = true;
                if (c == u'=') ++d.Equals;
                if (c == u'[') ++depth;
                if (c == u']') depth = std::max(depth - 1, 0);
                if (c == u'>') {
                    if (depth == 0) break;
                    attlist = inWord = false;
                }
            }
        }
        return d;
    }
    // Counts the "=" outside quoted values up to the tag's end: one per attribute.
    int StartTagAttributes() {
        int count = 0;
        ++I;
        while (I < S.size()) {
            const QChar c = S[I];
            if (IsQuote(c)) {
                SkipQuoted();
                continue;
            }
            if (c == u'<') break; // not markup the parser accepts; rescanned as a tag
            ++I;
            if (c == u'>') break;
            if (c == u'=') ++count;
        }
        return count;
    }

    QStringView S;
    qsizetype I = 0;
};

bool TooManyAttributes(const QByteArray& bytes, QString* error) {
    const QString text = MarkupText(bytes);
    const QString why = TAttributeScan(text).Check(kIndexAttributeLimit);
    if (why.isEmpty()) return false;
    if (error) *error = why;
    return true;
}

// ---- reading ----------------------------------------------------------------------------------

QString ElementText(QXmlStreamReader& xml) {
    // Only the element's own text: child elements are skipped without recursion. The parser
    // passes a surrogate without its partner through from damaged UTF-16 input: such a text is
    // no XML text, and it could not be written back, so the index is damaged.
    const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (!xml.hasError() && !IsIndexText(text))
        xml.raiseError(QStringLiteral("a character XML does not allow"));
    return text;
}

int32_t ShowValue(const QString& text) {
    return text == QLatin1String("True") ? 1 : 0;
}

void ReadComponent(QXmlStreamReader& xml, const QString& tabName, TIndexTab& tab) {
    TIndexComponent comp;
    comp.TabName = tabName;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"ClassName")
            comp.ClassName = ElementText(xml);
        else if (name == u"Show")
            comp.Show = ShowValue(ElementText(xml));
        else if (name == u"Key")
            comp.Key = ElementText(xml);
        else
            xml.skipCurrentElement();
    }
    tab.Components.push_back(std::move(comp));
}

void ReadTab(QXmlStreamReader& xml, TIndexTab& tab) {
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"Name")
            tab.Name = ElementText(xml);
        else if (name == u"Show")
            tab.Id = ShowValue(ElementText(xml));
        else if (name == u"Component")
            ReadComponent(xml, tab.Name, tab); // resolved with the name read so far
        else
            xml.skipCurrentElement();
    }
}

bool Fail(const QXmlStreamReader& xml, QString* error) {
    if (error) {
        const QString why =
            xml.hasError() ? xml.errorString() : QStringLiteral("no document element");
        *error = QStringLiteral("line %1, column %2: %3")
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(why);
    }
    return false;
}

bool Parse(QXmlStreamReader& xml, std::vector<TIndexTab>& tabs, QString* error) {
    tabs.clear();
    while (!xml.atEnd() && !xml.isStartElement())
        xml.readNext();
    if (!xml.isStartElement() || xml.hasError()) return Fail(xml, error);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Tab")
            ReadTab(xml, tabs.emplace_back());
        else
            xml.skipCurrentElement();
    }
    // The rest must be well-formed too (nothing but comments and blanks after the document).
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        tabs.clear();
        return Fail(xml, error);
    }
    return true;
}

// ---- writing ----------------------------------------------------------------------------------

// A CDATA section holding `text`. A "]]>" inside the text would end the section early, so it
// is split over two sections. A carriage return would read back as a line feed (XML normalises
// line ends, in CDATA too), so it is written as a character reference between two sections.
// A text with neither is one plain section; every text IsIndexText accepts reads back unchanged.
QString CData(const QString& text) {
    QString body = text;
    body.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    body.replace(QLatin1Char('\r'), QLatin1String("]]>&#13;<![CDATA["));
    return QStringLiteral("<![CDATA[") + body + QStringLiteral("]]>");
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

QLatin1String ShowText(bool shown) {
    return shown ? QLatin1String("True") : QLatin1String("False");
}

} // namespace

bool ReadLibIndex(QIODevice& device, std::vector<TIndexTab>& tabs, QString* error) {
    return ReadLibIndex(device.readAll(), tabs, error);
}

bool ReadLibIndex(const QByteArray& bytes, std::vector<TIndexTab>& tabs, QString* error) {
    tabs.clear();
    if (TooManyAttributes(bytes, error)) return false;
    QXmlStreamReader xml(bytes);
    return Parse(xml, tabs, error);
}

bool IsIndexText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // a pair: U+10000 and up
            continue;
        }
        if (!IsXmlChar(c.unicode())) return false; // also a surrogate without its partner
    }
    return true;
}

QString UnwritableIndexText(const std::vector<TIndexTab>& tabs) {
    const auto bad = [](const char* what, const QString& text) {
        return QStringLiteral("the %1 \"%2\" holds a character the library index cannot hold")
            .arg(QLatin1String(what), text);
    };
    for (const TIndexTab& tab : tabs) {
        if (!IsIndexText(tab.Name)) return bad("tab name", tab.Name);
        for (const TIndexComponent& comp : tab.Components) {
            if (!IsIndexText(comp.ClassName)) return bad("class name", comp.ClassName);
            if (!IsIndexText(comp.Key)) return bad("key of", comp.ClassName);
        }
    }
    return {};
}

QByteArray LibIndexBytes(const std::vector<TIndexTab>& tabs) {
    QString text;
    const auto line = [&text](const QString& s) {
        text += s;
        text += QLatin1String("\r\n");
    };
    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(QStringLiteral("  <Wirebook>"));
    for (const TIndexTab& tab : tabs) {
        line(QStringLiteral("    <Tab>"));
        line(QStringLiteral("      <Name>") + CData(tab.Name) + QStringLiteral("</Name>"));
        line(QStringLiteral("      <Show>") + ShowText(tab.Id != 0) + QStringLiteral("</Show>"));
        for (const TIndexComponent& comp : tab.Components) {
            line(QStringLiteral("      <Component>"));
            line(QStringLiteral("        <ClassName>") + CData(comp.ClassName) +
                 QStringLiteral("</ClassName>"));
            line(QStringLiteral("        <Show>") + ShowText(comp.Show == 1) +
                 QStringLiteral("</Show>"));
            line(QStringLiteral("        <Key>") + CData(comp.Key) + QStringLiteral("</Key>"));
            line(QStringLiteral("      </Component>"));
        }
        line(QStringLiteral("    </Tab>"));
    }
    line(QStringLiteral("  </Wirebook>"));
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

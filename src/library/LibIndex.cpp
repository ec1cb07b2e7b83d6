// Reading and writing the library index. The reader walks the document with a streaming parser
// and never recurses, so deeply nested input costs no stack; unknown elements are skipped.
#include "library/LibIndex.h"

#include <QXmlStreamReader>

namespace {

QString ElementText(QXmlStreamReader& xml) {
    // Only the element's own text: child elements are skipped without recursion.
    return xml.readElementText(QXmlStreamReader::SkipChildElements);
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

// A CDATA section holding `text`. A "]]>" inside the text would end the section early, so it
// is split over two sections; the text reads back unchanged.
QString CData(const QString& text) {
    QString body = text;
    body.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + body + QStringLiteral("]]>");
}

QLatin1String ShowText(bool shown) {
    return shown ? QLatin1String("True") : QLatin1String("False");
}

} // namespace

bool ReadLibIndex(QIODevice& device, std::vector<TIndexTab>& tabs, QString* error) {
    QXmlStreamReader xml(&device);
    return Parse(xml, tabs, error);
}

bool ReadLibIndex(const QByteArray& bytes, std::vector<TIndexTab>& tabs, QString* error) {
    QXmlStreamReader xml(bytes);
    return Parse(xml, tabs, error);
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

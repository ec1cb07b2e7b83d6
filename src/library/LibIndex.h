// The library index file (Lib.xml) as plain data: its reader and its exact line writer.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;

// One Component element of the index.
struct TIndexComponent {
    QString ClassName; // as the index writes it, with the leading "T"
    int32_t Show = 0;  // 1 exactly when the Show text is "True"
    QString Key;
    QString TabName; // the tab's name as read before this element: its folder
};

// One Tab element of the index.
struct TIndexTab {
    QString Name;
    int32_t Id = 0; // 1 shown, 0 hidden
    std::vector<TIndexComponent> Components;
};

// Reads an index. The document element may have any name; only its "Tab" children make tabs.
// False with a reason (line and column) in `error` when the input is not well-formed XML, or when
// an element carries more than kIndexAttributeLimit attributes (the index uses none; the XML
// reader's time grows with the square of an element's attributes, so such input is refused as
// damaged before it is parsed).
constexpr int kIndexAttributeLimit = 256;
bool ReadLibIndex(QIODevice& device, std::vector<TIndexTab>& tabs, QString* error = nullptr);
bool ReadLibIndex(const QByteArray& xml, std::vector<TIndexTab>& tabs, QString* error = nullptr);

// The index text: UTF-8 with a byte order mark, one element per line, CRLF after every line.
// TIndexComponent::TabName is not used. Every name and key for which IsIndexText holds reads back
// exactly as it was: a carriage return, which XML would read back as a line feed, is written as
// a character reference between two CDATA sections.
QByteArray LibIndexBytes(const std::vector<TIndexTab>& tabs);

// True when the index can hold `text`: every character is one XML allows (tab, line feed,
// carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD, and pairs of surrogates). Every name and
// key the reader returns is such a text; a key or file name from elsewhere may not be.
bool IsIndexText(const QString& text);
// Empty when IsIndexText holds for every tab name, class name and key of `tabs`; else a line
// naming the first text that does not, for an error message.
QString UnwritableIndexText(const std::vector<TIndexTab>& tabs);

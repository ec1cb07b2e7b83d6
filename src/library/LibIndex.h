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
// False with a reason (line and column) in `error` when the input is not well-formed XML.
bool ReadLibIndex(QIODevice& device, std::vector<TIndexTab>& tabs, QString* error = nullptr);
bool ReadLibIndex(const QByteArray& xml, std::vector<TIndexTab>& tabs, QString* error = nullptr);

// The index text: UTF-8 with a byte order mark, one element per line, CRLF after every line.
// TIndexComponent::TabName is not used.
QByteArray LibIndexBytes(const std::vector<TIndexTab>& tabs);

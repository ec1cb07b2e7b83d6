// Pictures of the tool bar commands and of the document tree's items, drawn at run time.
#pragma once

#include <QIcon>
#include <QString>

// "new", "open", "save", "saveall", "close", "closeall", "palette", "inspector", "ioresults",
// "run", "runstable", "zoomin", "zoomout", "fit", "compile", "exit", "undo", "redo" (24 x 24) and
// "treecomponent", "treemarker", "treelink" (16 x 16). An unknown name gives a null icon.
QIcon ActionIcon(const QString& name);

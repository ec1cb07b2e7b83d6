/*
 * Compares the four groups of a document's tree with the document's own lists and returns the
 * mismatches as readable lines. One generic lambda serves all the lists, and differences add up
 * across groups, so one bad group does not hide another.
 */
#include "TreeCheck.h"

#include "document/CrcDoc.h"
#include "files/DocTree.h"

#include <type_traits>

QStringList TreeDifferences(const TCircuitDoc& doc) {
    if (!doc.TreeView()) return {QStringLiteral("no tree")};
    const TDocTree& tree = *doc.TreeView();
    QStringList out;
    auto group = [&](TComponentType g, const auto& list, const char* what) {
        const QModelIndex parent = doc.TreeGroup(g);
        if (tree.rowCount(parent) != int(list.size())) {
            out << QStringLiteral("%1: %2 rows for %3 objects")
                       .arg(QLatin1String(what))
                       .arg(tree.rowCount(parent))
                       .arg(list.size());
            // With unequal counts the rows no longer pair up by index, so comparing them would
            // only add noise.
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const QModelIndex item = tree.index(int(i), 0, parent);
            QString name;
            // Links take their names from a separate list at the same index. A missing entry there
            // reads as an empty name.
            if constexpr (std::is_same_v<std::decay_t<decltype(*list[i])>, TLink>)
                name = doc.LinkListNames().value(qsizetype(i));
            else
                name = list[i]->Name();
            // The mapping is checked both ways, from row to object and from object back to row.
            if (TDocTree::Text(item) != name || TDocTree::ItemPtr(item) != list[i].get() ||
                tree.ItemOf(list[i].get()) != item)
                out << QStringLiteral("%1 row %2 is not %3")
                           .arg(QLatin1String(what))
                           .arg(i)
                           .arg(name);
        }
    };
    group(ccInput, doc.InputList(), "Inputs");
    group(ccOutput, doc.OutputList(), "Outputs");
    group(ccComponent, doc.ComponentList(), "Components");
    group(ccLink, doc.LinkList(), "Links");
    return out;
}

// libFuzzer harness of the library index reader (Lib.xml). An index that reads is written and
// read back (same tabs, items and keys; the second write equals the first); then the library is
// loaded from it over the shipped component files, saved, and loaded again to the same index.
#include "FuzzSupport.h"

#include "library/LibIndex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* Folder = nullptr;

bool SameIndex(const std::vector<TIndexTab>& a, const std::vector<TIndexTab>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Name != b[i].Name || (a[i].Id != 0) != (b[i].Id != 0) ||
            a[i].Components.size() != b[i].Components.size())
            return false;
        for (size_t k = 0; k < a[i].Components.size(); ++k) {
            const TIndexComponent &x = a[i].Components[k], &y = b[i].Components[k];
            if (x.ClassName != y.ClassName || (x.Show == 1) != (y.Show == 1) || x.Key != y.Key)
                return false;
        }
    }
    return true;
}

} // namespace

// A library folder whose tab folders are links to the shipped ones; each input becomes its index.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folder = new QTemporaryDir; // lives as long as the process
    const QDir shipped(FuzzLibraryDir());
    bool ok = Folder->isValid() && shipped.exists();
    for (const QString& tab : shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ok = ok && QFile::link(shipped.absoluteFilePath(tab), Folder->filePath(tab));
    if (!ok) {
        std::fprintf(stderr, "cannot prepare a library folder from %s\n",
                     qPrintable(FuzzLibraryDir()));
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<TIndexTab> tabs;
    if (!ReadLibIndex(bytes, tabs)) return 0;
    FuzzNoteRead();

    // 1. Every text read can be written, and reads back exactly.
    FuzzCheck(UnwritableIndexText(tabs).isEmpty(), "every name and key read can be written");
    const QByteArray written = LibIndexBytes(tabs);
    std::vector<TIndexTab> back;
    FuzzCheck(ReadLibIndex(written, back), "a written index reads back");
    FuzzCheck(SameIndex(tabs, back), "a written index reads back the same tabs and items");
    FuzzCheck(LibIndexBytes(back) == written, "an index read back writes the same bytes");

    // 2. The library over it: load, save, load again. A component resolved under a tab name that
    // a later Name element changed is found under the new name once written (the writer puts
    // the name first), so only indexes without such renames load back to the same library.
    for (const TIndexTab& tab : tabs)
        for (const TIndexComponent& comp : tab.Components)
            if (comp.TabName != tab.Name) return 0;
    const QString dir = Folder->path() + QLatin1Char('/');
    QFile file(dir + QStringLiteral("Lib.xml"));
    FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  file.write(bytes) == bytes.size(),
              "the index can be written for the library");
    file.close();
    TLibrary lib(1u);
    if (!lib.Init(dir)) return 0; // a damaged component file (none is) or an unreadable index
    QString error;
    FuzzCheck(lib.SaveToFile(&error), "a loaded library saves its index");
    TLibrary again(1u);
    FuzzCheck(again.Init(dir), "a saved index loads");
    FuzzCheck(again.IndexBytes() == lib.IndexBytes(), "a saved index loads to the same index");
    return 0;
}

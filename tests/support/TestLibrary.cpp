/*
 * Makes component classes in memory and writes them, with an index or raw files, into a library
 * folder that lives as long as its temporary folder object. The paths are all built on one root
 * with a trailing slash, and the writers report failure through their result, so tests should
 * check it.
 */
#include "TestLibrary.h"

#include "TestUtil.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

TLibComponent SampleComponent(const QString& className, int inputs, int outputs) {
    TLibComponent c;
    c.ClassName = className;
    // The remainder keeps the tint within 0 to 199, a valid colour channel.
    const int tint = int(qHash(className) % 200);
    QImage icon(4, 3, QImage::Format_RGB32);
    icon.fill(QColor(tint, 10, 200));
    c.CompSmallIco.SetFromImage(icon);
    // Pin positions start at 1, so the extra row keeps the last one inside: 2 inputs and 1 output
    // give a height of 10 * (2 + 1) = 30.
    QImage body(30, 10 * (std::max(inputs, outputs) + 1), QImage::Format_RGB32);
    body.fill(QColor(20, tint, 40));
    c.CompBodyBmp.SetFromImage(body);
    for (int i = 0; i < inputs; ++i) {
        c.InputPosArray.push_back(i + 1);
        c.InputIndexArray.push_back(i);
    }
    for (int j = 0; j < outputs; ++j) {
        c.OutputPosArray.push_back(j + 1);
        c.OutputIndexArray.push_back(j);
        TCodeRec op;
        op.Op = opNot;
        op.I1 = 0;
        // Result cells follow the input cells: with 2 inputs and 1 output, the output is cell 2
        // and MemoryLen is 3.
        op.R = uint32_t(inputs + j);
        op.Rb = int16_t(j);
        c.Code.push_back(op);
        c.RegOutputArray.push_back({inputs + j, -1});
    }
    c.MemoryLen = inputs + outputs;
    c.CodeLen = int32_t(c.Code.size());
    return c;
}

QString TestKey(const QString& seed) {
    // Hex digits of a hash, so every key is made of digits and letters and distinct per seed.
    const QByteArray hex =
        QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hex.left(64));
}

// FPath is built from FDir, so FDir must stay declared before it in the class.
TTestLibrary::TTestLibrary() : FPath(FDir.path() + QStringLiteral("/Lib/")) {
    QDir().mkpath(FPath);
}

bool TTestLibrary::AddComponentFile(const QString& tab, const QString& className,
                                    const QString& fileKey) {
    if (!QDir().mkpath(FPath + tab)) return false;
    const QString path = FPath + tab + QStringLiteral("/T") + className + QStringLiteral(".ga");
    return WriteComponentFile(path, SampleComponent(className), fileKey);
}

bool TTestLibrary::WriteIndex(const QByteArray& bytes) {
    return WriteAll(FPath + QStringLiteral("Lib.xml"), bytes);
}

bool TTestLibrary::WriteFile(const QString& relPath, const QByteArray& bytes) {
    const QString path = FPath + relPath;
    // Opening a file for writing does not create its folders, so they are made first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    return WriteAll(path, bytes);
}

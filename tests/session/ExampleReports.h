// What the energy report's test and its look-at tool share: dialogs that
// answer nothing, and the example plant cut to its first systems.
#pragma once

#include "AppSelect.h"
#include "FileDialogs.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

class TNoFileDialogs : public IFileDialogs {
public:
    std::optional<QString> OpenFile(const TFileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(const TFileDialogRequest&) override { return std::nullopt; }
};

class TNoAppSelect : public IAppSelectDialog {
public:
    void Execute(TAppSelectModel&) override {}
};

// The example plant (examples/plant.DRLX5KProj of dataDir) with its first n
// systems only, written into folder; empty when it could not be written.
inline QString ExamplePlantOf(const QString& dataDir, const QString& folder, int n)
{
    QFile in(dataDir + QStringLiteral("/examples/plant.DRLX5KProj"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = in.readAll();
    qsizetype at = -1;
    for (int i = 0; i <= n; ++i) {
        at = text.indexOf("[SYSTEM ITEM START]", at + 1);
        if (at < 0)
            break;
    }
    const QString path = folder + QStringLiteral("/plant%1.DRLX5KProj").arg(n);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(at < 0 ? text : text.left(at)) < 0)
        return {};
    return path;
}

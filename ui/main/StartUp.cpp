// What the program settles before its windows exist.
#include "StartUp.h"

#include "WexFileIo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QStyleFactory>

QString CommandLineProjectFile(const QStringList& arguments, const std::function<bool(const QString&)>& isFile)
{
    if (arguments.size() < 2)
        return {};
    if (isFile(arguments[1]))
        return arguments[1];
    const QString joined = arguments.mid(1).join(u' ');
    return isFile(joined) ? joined : QString();
}

QString ProgramDataFolder(const QString& programDir, const QString& buildDataDir)
{
    const QString named = qEnvironmentVariable("DORLIX5KZ_DATA_DIR");
    if (!named.isEmpty() && QFileInfo(named).isDir())
        return QDir::cleanPath(named);
    const QString installed = QDir::cleanPath(programDir + QStringLiteral("/../share/dorlix5kz"));
    if (QFileInfo(installed).isDir())
        return installed;
    if (!buildDataDir.isEmpty() && QFileInfo(buildDataDir).isDir())
        return QDir::cleanPath(buildDataDir);
    return QDir::cleanPath(programDir);
}

std::optional<QString> SkinStyleSheet(const QString& programFolder)
{
    // A skin is a small text file; anything else (a folder, a FIFO, a huge
    // file) is no skin.
    constexpr std::size_t MaxSkinBytes = 1024 * 1024;
    const QString path = programFolder + QStringLiteral("/Torveld.bsk");
    std::string bytes;
    WexFileIo::TReadFailure failure;
    if (!WexFileIo::ReadRegularFile(path.toStdString(), MaxSkinBytes, bytes, failure))
        return std::nullopt;
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void ApplyProgramLook(QApplication& app, const std::optional<QString>& skin)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xf9));
    light.setColor(QPalette::WindowText, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::AlternateBase, QColor(0xee, 0xf2, 0xf7));
    light.setColor(QPalette::Text, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Button, QColor(0xfb, 0xfc, 0xfd));
    light.setColor(QPalette::ButtonText, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Highlight, QColor(0x2b, 0x5a, 0x8c));
    light.setColor(QPalette::HighlightedText, Qt::white);
    light.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfd, 0xe8));
    light.setColor(QPalette::ToolTipText, QColor(0x1f, 0x29, 0x37));
    light.setColor(QPalette::Link, QColor(0x1d, 0x4e, 0xd8));
    app.setPalette(light);
    app.setStyleSheet(skin.value_or(QString()));
}

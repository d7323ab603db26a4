// What the program settles before its windows: the project file named on the
// command line, the data folder and the skin file.
#include "StartUp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void CommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // Existing files of the test: "/p/my plant.DRLX5KProj" and "/p/a.DRLX5KProj".
        QTest::newRow("no argument") << QStringList{"DORLIX5KZ"} << QString();
        QTest::newRow("one quoted path") << QStringList{"DORLIX5KZ", "/p/a.DRLX5KProj"} << "/p/a.DRLX5KProj";
        QTest::newRow("path with blanks given whole")
            << QStringList{"DORLIX5KZ", "/p/my plant.DRLX5KProj"} << "/p/my plant.DRLX5KProj";
        QTest::newRow("path with blanks split by the shell")
            << QStringList{"DORLIX5KZ", "/p/my", "plant.DRLX5KProj"} << "/p/my plant.DRLX5KProj";
        QTest::newRow("missing file") << QStringList{"DORLIX5KZ", "/p/none.DRLX5KProj"} << QString();
        QTest::newRow("first argument wins over a joined name")
            << QStringList{"DORLIX5KZ", "/p/a.DRLX5KProj", "x"} << "/p/a.DRLX5KProj";
    }
    void CommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const auto exists = [](const QString& f) {
            return f == QLatin1String("/p/my plant.DRLX5KProj") || f == QLatin1String("/p/a.DRLX5KProj");
        };
        QCOMPARE(CommandLineProjectFile(arguments, exists), expected);
    }

    // Only a readable regular file is a skin: a missing file, a folder and a
    // FIFO (which would block a plain read) leave the program's own look.
    void SkinFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(SkinStyleSheet(dir.path()), std::nullopt);
        const QString skin = dir.filePath("Torveld.bsk");
        QVERIFY(QDir(dir.path()).mkdir("Torveld.bsk"));
        QCOMPARE(SkinStyleSheet(dir.path()), std::nullopt);
        QVERIFY(QDir(dir.path()).rmdir("Torveld.bsk"));
        QCOMPARE(mkfifo(QFile::encodeName(skin).constData(), 0600), 0);
        QCOMPARE(SkinStyleSheet(dir.path()), std::nullopt);
        QVERIFY(QFile::remove(skin));
        QFile file(skin);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QPushButton { color: #123456; } /* Jürgen */");
        file.close();
        QCOMPARE(SkinStyleSheet(dir.path()), QStringLiteral("QPushButton { color: #123456; } /* Jürgen */"));
    }

    void DataFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("bin"));
        const QString bin = dir.filePath("bin");
        // A build: the source tree's data; an installed program: share/dorlix5kz.
        QCOMPARE(ProgramDataFolder(bin, dir.path() + "/source-data-missing"), bin);
        QVERIFY(QDir(dir.path()).mkpath("src/data"));
        QCOMPARE(ProgramDataFolder(bin, dir.filePath("src/data")), dir.filePath("src/data"));
        QVERIFY(QDir(dir.path()).mkpath("share/dorlix5kz"));
        QCOMPARE(ProgramDataFolder(bin, dir.filePath("src/data")), dir.filePath("share/dorlix5kz"));
        qputenv("DORLIX5KZ_DATA_DIR", QFile::encodeName(dir.filePath("src/data")));
        QCOMPARE(ProgramDataFolder(bin, QString()), dir.filePath("src/data"));
        qunsetenv("DORLIX5KZ_DATA_DIR");
    }
};

int RunStartUpTests(int argc, char** argv)
{
    TestStartUp tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_StartUp.moc"

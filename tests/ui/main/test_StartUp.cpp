// What the program settles before its windows: the project file named on the
// command line, the data folder and the skin file.
#include "StartUp.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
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
        file.write("QPushButton { color: #123456; font-family: \"Jürgen Sans\"; } /* a comment */");
        file.close();
        QCOMPARE(SkinStyleSheet(dir.path()),
                 QStringLiteral("QPushButton { color: #123456; font-family: \"Jürgen Sans\"; }\n"));
    }

    // A skin's url() reaches the style sheet only for a regular file inside
    // the program folder: a FIFO (opening it would wait for a writer for
    // ever), a device (read without end), a file elsewhere, a link leading
    // out, a missing file, a resource and an escaped "url" are left out with
    // their declarations. Widgets styled by the rest show and paint at once.
    void SkinUrls()
    {
        QTemporaryDir dir, elsewhere;
        QVERIFY(dir.isValid() && elsewhere.isValid());
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("wait.png")).constData(), 0600), 0);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("ok.png")));
        QVERIFY(image.save(elsewhere.filePath("outside.png")));
        QVERIFY(QFile::link(elsewhere.filePath("outside.png"), dir.filePath("link.png")));
        QFile file(dir.filePath("Torveld.bsk"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("@import url(/dev/zero);\n"
                   "QPushButton#fifo { color: #010203; background-image: url(" + QFile::encodeName(dir.filePath("wait.png")) + "); }\n"
                   "QPushButton#device { border-image: url(\"/dev/zero\") 1 1 1 1; color: #040506 }\n"
                   "QPushButton#outside { image: url(" + QFile::encodeName(elsewhere.filePath("outside.png")) + "); }\n"
                   "QPushButton#link { image: url('link.png') }\n"
                   "QPushButton#up { image: url(../" + QFile::encodeName(QFileInfo(elsewhere.path()).fileName()) + "/outside.png); }\n"
                   "QPushButton#missing { image: url(none.png); }\n"
                   "QPushButton#resource { image: url(:/pictures/logo.png); }\n"
                   "QPushButton#escaped { image: u\\72 l(wait.png); color: #070809; }\n"
                   "QPushButton#ok { image: URL( ok.png ); }\n");
        file.close();
        const auto skin = SkinStyleSheet(dir.path());
        QVERIFY(skin);
        QCOMPARE(*skin, "QPushButton#fifo { color: #010203; }\n"
                        "QPushButton#device { color: #040506; }\n"
                        "QPushButton#escaped { color: #070809; }\n"
                        "QPushButton#ok { image: url(\"" + folder + "/ok.png\"); }\n");

        ApplyProgramLook(*qApp, skin);
        QWidget window;
        QHBoxLayout layout(&window);
        for (const char* name : {"fifo", "device", "outside", "link", "up", "missing", "resource", "escaped", "ok"}) {
            auto* button = new QPushButton(QString::fromLatin1(name), &window);
            button->setObjectName(QString::fromLatin1(name));
            layout.addWidget(button);
        }
        window.show();
        QVERIFY(!window.grab().isNull()); // paints every button, loading what the sheet names
        QCOMPARE(window.findChild<QPushButton*>("device")->palette().color(QPalette::ButtonText), QColor(0x040506));
        ApplyProgramLook(*qApp, std::nullopt);
    }

    // In the program's look a disabled field and button are drawn in other
    // colours than usable ones (a catalog number that cannot be typed).
    void DisabledControlsLookDisabled()
    {
        ApplyProgramLook(*qApp, std::nullopt);
        QWidget window;
        QHBoxLayout layout(&window);
        auto* usable = new QLineEdit(QStringLiteral("TQ5000-41-00800"), &window);
        auto* disabled = new QLineEdit(QStringLiteral("TQ5000-41-00800"), &window);
        disabled->setEnabled(false);
        layout.addWidget(usable);
        layout.addWidget(disabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grab().toImage();
        const auto inside = [&image](QWidget* w) { return image.pixelColor(w->geometry().topLeft() + QPoint(4, w->height() - 4)); };
        QVERIFY(inside(usable) != inside(disabled));
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base})
            QVERIFY(qApp->palette().color(QPalette::Disabled, role) != qApp->palette().color(QPalette::Active, role));
    }

    // A skin that repeats itself is read once into the declarations that
    // count, the last of each property for each selector, in their order in
    // the file, so a megabyte of rules costs Qt no more than the few it
    // says; what the skin shows stays the same.
    void SkinRepeatingItself()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray sheet;
        for (int i = 0; sheet.size() < 1000 * 1024; ++i)
            sheet += "QWidget { color: #" + QByteArray::number(0x100000 + i, 16)
                     + "; }\n* { border: 1px solid gray }\nQPushButton:hover { background: #" + QByteArray::number(0x100000 + i, 16)
                     + "; color: blue; }\n";
        sheet += "QLabel { color: #00aa00 } QWidget { background: white } QLabel { color: #0000aa; }\n";
        QFile file(dir.filePath("Torveld.bsk"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sheet);
        file.close();
        const int last = 0x100000 + sheet.count("QWidget { color") - 1;
        const QString lastColour = QString::number(last, 16);
        const auto skin = SkinStyleSheet(dir.path());
        QVERIFY(skin);
        QCOMPARE(*skin,
                 "QWidget { color: #" + lastColour + "; }\n"
                 "* { border: 1px solid gray; }\n"
                 "QPushButton:hover { background: #" + lastColour + "; color: blue; }\n"
                 "QWidget { background: white; }\n"
                 "QLabel { color: #0000aa; }\n");
    }

    // Distinct rules that all match every widget cannot be merged; past
    // 2000 of them the rest is dropped, the first ones kept as they are.
    void SkinOfTooManyRules()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray sheet;
        for (int i = 0; i < 5000; ++i)
            sheet += "QWidget:!focus:!pressed[level=\"" + QByteArray::number(i) + "\"] { color: red; }\n";
        QFile file(dir.filePath("Torveld.bsk"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sheet);
        file.close();
        const auto skin = SkinStyleSheet(dir.path());
        QVERIFY(skin);
        QCOMPARE(skin->count(u'\n'), 2000);
        QVERIFY(skin->startsWith(QStringLiteral("QWidget:!focus:!pressed[level=\"0\"] { color: red; }\n")));
        QVERIFY(skin->endsWith(QStringLiteral("QWidget:!focus:!pressed[level=\"1999\"] { color: red; }\n")));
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

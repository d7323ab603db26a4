// A tool to look at the help window (not a test): shoot_help_viewer FOLDER
// writes help-contents.png (the contents page), help-step3.png (Step 3
// found through the search) and help-index.png (Step 2 through the index's
// "Demand charge") into FOLDER.
#include "HelpViewer.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

// Opens the compiled help file, hands it to a viewer and saves three pictures of the window,
// working the search and the index through controls found by name. Events are processed before
// each picture so that the window has caught up. A control that is not found skips its step, but
// the picture is still taken. The exit code is 2 for a wrong argument count, and 1 when the help
// file does not open or a picture is not saved.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shoot_help_viewer FOLDER\n");
        return 2;
    }
    std::string reason;
    std::optional<TChmArchive> chm = TChmArchive::Open(DORLIX_HELP_FILE, reason);
    if (!chm) {
        std::fprintf(stderr, "%s: %s\n", DORLIX_HELP_FILE, reason.c_str());
        return 1;
    }
    THelpViewer viewer(std::move(*chm));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    viewer.ShowTopic(QStringLiteral("HLP_CONTENTS.htm"));
    QApplication::processEvents();
    bool ok = viewer.grab().save(folder.filePath(QStringLiteral("help-contents.png")));
    viewer.Search(QStringLiteral("minimum head"));
    if (auto* hits = viewer.findChild<QListWidget*>(QStringLiteral("lstHelpTopics"))) {
        const QList<QListWidgetItem*> step3 = hits->findItems(QStringLiteral("Step 3"), Qt::MatchStartsWith);
        if (!step3.isEmpty()) {
            hits->setCurrentItem(step3.front());
            emit hits->itemActivated(step3.front());
        }
    }
    QApplication::processEvents();
    // The save stands before "&& ok" so that it runs even after an earlier one failed.
    ok = viewer.grab().save(folder.filePath(QStringLiteral("help-step3.png"))) && ok;
    if (auto* keyword = viewer.findChild<QLineEdit*>(QStringLiteral("edHelpKeyword"))) {
        if (auto* tabs = viewer.findChild<QTabWidget*>(QStringLiteral("tabHelpNavigation")))
            tabs->setCurrentWidget(keyword->parentWidget());
        keyword->setText(QStringLiteral("Demand"));
        // setText does not emit textEdited, which Qt keeps for changes made by the user, so the
        // signal is sent by hand.
        emit keyword->textEdited(keyword->text());
        emit keyword->returnPressed();
    }
    QApplication::processEvents();
    ok = viewer.grab().save(folder.filePath(QStringLiteral("help-index.png"))) && ok;
    return ok ? 0 : 1;
}

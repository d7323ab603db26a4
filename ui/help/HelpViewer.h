// The help window: the pages of a compiled help file with their links and
// pictures, back and forward, the file's table of contents as a tree, its
// keyword index and a search over the text of its topics. It shows; the topics and the file
// are chosen by the help's rules (HelpTopics.h).
#pragma once

#include "ChmArchive.h"
#include "ChmHelp.h"

#include <QTextBrowser>
#include <QWidget>

#include <optional>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// A text browser whose pages, style sheets and pictures come from the help
// file; addresses with a scheme (web pages, mail) open outside.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(const TChmArchive& archive, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const TChmArchive& m_archive;
};

class THelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit THelpViewer(TChmArchive archive, QWidget* parent = nullptr);
    ~THelpViewer() override;

    // Shows page ("Step_1.htm") and brings the window to the front; false,
    // and nothing changes, when the file has no such page.
    bool ShowTopic(const QString& page);
    // The page shown ("Step_1.htm"), without its anchor.
    QString CurrentPage() const;

    // The search tab: the topics holding every word, listed by title.
    void Search(const QString& words);

private:
    void FillNavigation(); // the contents and the index
    void PageShown(const QUrl& url);

    TChmArchive m_archive;
    std::optional<THelpSearch> m_search; // read on the first search
    THelpBrowser* m_browser = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_keyword = nullptr;
    QListWidget* m_index = nullptr;
    QLineEdit* m_words = nullptr;
    QListWidget* m_hits = nullptr;
};

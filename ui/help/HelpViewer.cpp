// The help window.
#include "HelpViewer.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows the pages of a help archive in a browser beside three tabs: a contents tree, a keyword
// index and a word search. Navigation items carry their page under this role, and activating one
// sets the browser's source. The browser then fetches the page, and whatever it refers to, through
// loadResource, which reads from the archive. Each change of source comes back to PageShown, which
// sets the window title and selects the matching contents entry. Contents and index are filled
// once at construction; the search object is made at the first search.
constexpr int PageRole = Qt::UserRole;

// Reduces an address to the page's path, so that places within one page compare equal:
// "intro.htm#top" and "intro.htm" both give "intro.htm".
QString PageOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery).path();
}

// Only hands the two widgets back to the caller; the tab's page owns them.
struct TFindTab {
    QLineEdit* Edit;
    QListWidget* List;
};

// A tab of the navigation: a captioned edit, with a button beside it when
// one is given, over a list.
TFindTab AddFindTab(QTabWidget& tabs, const QString& title, const QString& caption, const char* editName,
                    const char* listName, QPushButton* beside = nullptr)
{
    auto* page = new QWidget(&tabs);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(caption, page);
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(editName));
    // Makes the shortcut letter in the caption move the focus to the edit.
    label->setBuddy(edit);
    auto* list = new QListWidget(page);
    list->setObjectName(QLatin1String(listName));
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    // The button may come without a parent; the page's layout gives it one.
    if (beside)
        row->addWidget(beside);
    layout->addLayout(row);
    layout->addWidget(list, 1);
    tabs.addTab(page, title);
    return {edit, list};
}

// Adds the entries depth first, each with its children below it. A null parent puts them at the
// top level of the tree. An entry without a page is added too, with an empty address that the
// click handler skips.
void AddEntries(const std::vector<TChmContentsEntry>& entries, QTreeWidgetItem* parent, QTreeWidget* tree)
{
    for (const TChmContentsEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, entry.Name);
        item->setData(0, PageRole, entry.Local);
        AddEntries(entry.Children, item, tree);
    }
}

} // namespace

THelpBrowser::THelpBrowser(const TChmArchive& archive, QWidget* parent) : QTextBrowser(parent), m_archive(archive)
{
    // Links with a scheme such as http are opened by the desktop instead of being loaded as help
    // pages.
    setOpenExternalLinks(true);
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    // Links inside the help are relative and have no scheme. Anything else but "file" gets an
    // empty result, so a page cannot pull in content from elsewhere through this method.
    if (!name.scheme().isEmpty() && name.scheme() != QLatin1String("file"))
        return {};
    const std::optional<std::string> bytes = m_archive.Read(PageOf(name).toStdString());
    if (!bytes)
        return {};
    // Pages and style sheets are returned as decoded text, so the text document need not work out
    // their encoding.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return DecodeHelpPage(*bytes);
    // Copies the data, because bytes ends with this call. The explicit size keeps zero bytes in an
    // image from cutting it short.
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

// Qt::Window makes this a window of its own even when it has a parent.
THelpViewer::THelpViewer(TChmArchive archive, QWidget* parent) : QWidget(parent, Qt::Window), m_archive(std::move(archive))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Enervisor Help"));
    resize(960, 680);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbHelp"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(bar);

    auto* split = new QSplitter(this);
    m_tabs = new QTabWidget(split);
    m_tabs->setObjectName(QStringLiteral("tabHelpNavigation"));
    m_contents = new QTreeWidget(m_tabs);
    m_contents->setObjectName(QStringLiteral("tvHelpContents"));
    m_contents->setHeaderHidden(true);
    m_tabs->addTab(m_contents, QStringLiteral("C&ontents"));

    const TFindTab index = AddFindTab(*m_tabs, QStringLiteral("I&ndex"), QStringLiteral("Type in the &keyword to find:"),
                                      "edHelpKeyword", "lstHelpIndex");
    m_keyword = index.Edit;
    m_index = index.List;
    auto* find = new QPushButton(QStringLiteral("&List Topics"));
    find->setObjectName(QStringLiteral("btnHelpSearch"));
    const TFindTab search = AddFindTab(*m_tabs, QStringLiteral("&Search"),
                                       QStringLiteral("&Type in the word(s) to search for:"), "edHelpSearch",
                                       "lstHelpTopics", find);
    m_words = search.Edit;
    m_hits = search.List;

    // Given the member, not the parameter, whose content has been moved away by now.
    m_browser = new THelpBrowser(m_archive, split);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Both widgets already joined the splitter as its children; adding them again settles their
    // order. The browser must be second, as the stretch factor for index 1 is meant for it.
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 700});
    layout->addWidget(split, 1);

    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    back->setObjectName(QStringLiteral("actHelpBack"));
    back->setShortcut(QKeySequence::Back);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    forward->setObjectName(QStringLiteral("actHelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    QAction* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Home"));
    home->setObjectName(QStringLiteral("actHelpHome"));
    // Nothing has been visited yet; from here on the browser's own signals switch the two actions.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, [this] { ShowTopic(QStringLiteral("HLP_CONTENTS.htm")); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &THelpViewer::PageShown);

    // Entries that only head a section have no page, so activating them leaves the browser as it
    // is.
    connect(m_contents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (const QString page = item->data(0, PageRole).toString(); !page.isEmpty())
            m_browser->setSource(QUrl(page));
    });
    // Passes a click on as an activation, so that a single click opens the page through the same
    // handler as the Enter key.
    connect(m_contents, &QTreeWidget::itemClicked, m_contents, &QTreeWidget::itemActivated);
    // Typing a keyword selects the first one that begins with it.
    connect(m_keyword, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The match ignores case, and since the index is sorted the first hit is also the first in
        // the alphabet. Empty text would match everything and is skipped; without a hit the
        // earlier selection stays.
        const QList<QListWidgetItem*> found = m_index->findItems(text, Qt::MatchStartsWith);
        if (!text.isEmpty() && !found.isEmpty()) {
            m_index->setCurrentItem(found.front());
            m_index->scrollToItem(found.front(), QAbstractItemView::PositionAtTop);
        }
    });
    // Opens the selected keyword by sending the list's own signal, so the page is set in one place
    // only. Without a current item nothing happens.
    connect(m_keyword, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = m_index->currentItem())
            emit m_index->itemActivated(item);
    });
    connect(m_index, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { m_browser->setSource(QUrl(item->data(PageRole).toString())); });
    connect(m_index, &QListWidget::itemClicked, m_index, &QListWidget::itemActivated);
    connect(find, &QPushButton::clicked, this, [this] { Search(m_words->text()); });
    connect(m_words, &QLineEdit::returnPressed, this, [this] { Search(m_words->text()); });
    connect(m_hits, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { m_browser->setSource(QUrl(item->data(PageRole).toString())); });
    connect(m_hits, &QListWidget::itemClicked, m_hits, &QListWidget::itemActivated);

    FillNavigation();
}

THelpViewer::~THelpViewer() = default;

void THelpViewer::FillNavigation()
{
    AddEntries(ChmContents(m_archive), nullptr, m_contents);
    m_contents->expandAll();
    for (const TChmContentsEntry& keyword : ChmIndex(m_archive)) {
        auto* item = new QListWidgetItem(keyword.Name, m_index);
        item->setData(PageRole, keyword.Local);
    }
    // Sorted once, after the last keyword is in; each page address moves along with its item.
    m_index->sortItems();
}

// Returns false for a page the archive lacks, before the window is touched, so a failed request
// neither opens it nor changes the page shown.
bool THelpViewer::ShowTopic(const QString& page)
{
    if (!m_archive.Contains(page.toStdString()))
        return false;
    const QUrl url(page);
    // If the page is already shown, only its anchor is scrolled to, without loading the page
    // again.
    if (PageOf(m_browser->source()) == PageOf(url))
        m_browser->scrollToAnchor(url.fragment());
    else
        m_browser->setSource(url);
    show();
    // show() does nothing for a window already visible, so it is also raised and activated to come
    // to the front.
    raise();
    activateWindow();
    return true;
}

QString THelpViewer::CurrentPage() const
{
    return PageOf(m_browser->source());
}

void THelpViewer::Search(const QString& words)
{
    // The edit's parent is the page that AddFindTab put into the tabs, so this brings the search
    // tab forward when the call comes from elsewhere.
    m_tabs->setCurrentWidget(m_words->parentWidget());
    m_words->setText(words);
    // Made on the first search and kept for later ones, since the archive stays the same for the
    // window's lifetime.
    if (!m_search)
        m_search.emplace(m_archive);
    m_hits->clear();
    for (const THelpSearchHit& hit : m_search->Find(words)) {
        auto* item = new QListWidgetItem(hit.Title, m_hits);
        item->setData(PageRole, hit.Page);
    }
}

void THelpViewer::PageShown(const QUrl& url)
{
    const QString help = QStringLiteral("Enervisor Help");
    const QString title = m_browser->documentTitle();
    // A page titled "Motors" gives "Motors - Enervisor Help"; an untitled page, or one already
    // titled like the window, gives the plain name.
    setWindowTitle(title.isEmpty() || title == help ? help : title + QStringLiteral(" - ") + help);
    // The contents follow the page shown. The url is the one given: while
    // this signal runs the browser's history, and so source(), is not yet
    // updated.
    const QString page = PageOf(url);
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, PageRole).toString().compare(page, Qt::CaseInsensitive) == 0) {
            // Holds back the tree's signals, so that following the page isn't taken for a user's
            // choice. The first matching entry wins; if none matches, the earlier selection stays.
            const QSignalBlocker quiet(m_contents);
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

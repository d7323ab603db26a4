// The "FILE" backstage view built from ordinary widgets.
#include "Backstage.h"

#include "Pictures.h"
#include "ProgramModel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The band's and the headings' colour.
const QColor BandColour(0x1f, 0x4e, 0x79);

// These values double as indices into the page stack: the constructor inserts the pages under them
// and Refresh selects by them. Open, Save and Save As share FilePage, so there are fewer pages
// than tabs. A new page needs its value in the order of insertion, since the stack appends a
// widget whose index lies past its end.
enum TPage { FilePage, HelpPage, AboutPage };

// A gallery row: the item's picture, its caption in bold and its path below,
// and the pin at the right end.
class TGalleryDelegate : public QStyledItemDelegate {
public:
    // Both icons are built once here rather than on every paint. The folder picture comes from the
    // application's style, so a QApplication must exist before a delegate is made.
    explicit TGalleryDelegate(QObject* parent)
        : QStyledItemDelegate(parent), m_document(PicturePath(QStringLiteral("program-icon"))),
          m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon))
    {
    }

    // Painting and hit testing both take the pin's place from here, so a click lands where the pin
    // is drawn. For a row 300 wide and 40 high at the origin, right() is 299 and the centre's y is
    // 19, which puts the pin at x 269, y 9, 20 pixels square.
    static QRect PinRect(const QRect& row) { return {row.right() - 30, row.center().y() - 10, 20, 20}; }

    // The height depends on the font alone, never on the item, which is what lets the view treat
    // its rows as uniform.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Two text lines plus 18 pixels: paint uses 6 above, 6 below and a gap of 2 between the
        // lines, and the other 4 leave room for a bold caption taller than the plain font. A font
        // height of 16 gives 50.
        return {360, 2 * option.fontMetrics.height() + 18};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view passes one painter from row to row, so the font, pen and render hint set here
        // must be undone at the end or they would leak into the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        const bool hovered = option.state & QStyle::State_MouseOver;
        // Selection wins over hover for the background, but a selected row under the mouse still
        // counts as hovered when the pin is drawn.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(row, QColor(0xcc, 0xe4, 0xf7));
        else if (hovered)
            painter->fillRect(row, QColor(0xe5, 0xf1, 0xfb));

        const int iconSize = 32;
        const QRect iconRect(row.left() + 8, row.center().y() - iconSize / 2, iconSize, iconSize);
        // Only the image index 1 means a folder. Any other value, including a missing one, which
        // toInt turns into 0, gets the document picture.
        const bool folder = index.data(TBackstageGalleryModel::ImageIndexRole).toInt() == 1;
        (folder ? m_folder : m_document).paint(painter, iconRect);

        // The left inset of 50 is the icon's 8 pixel margin, its 32 pixels and a gap of 10. The
        // right inset of 40 keeps text off the pin: in a row from 0 to 299 the text ends at 259
        // and the pin starts at 269. Change this together with PinRect.
        const QRect textRect = row.adjusted(iconSize + 18, 6, -40, -6);
        QFont captionFont = option.font;
        captionFont.setBold(true);
        // The caption is measured with the bold font it is drawn in. The plain metrics in the
        // option would come out too narrow and the elided text could be cut off.
        const QFontMetrics captionMetrics(captionFont);
        painter->setFont(captionFont);
        painter->setPen(QColor(0x20, 0x20, 0x20));
        const QRect captionRect(textRect.left(), textRect.top(), textRect.width(), captionMetrics.height());
        painter->drawText(captionRect, Qt::AlignLeft | Qt::AlignVCenter,
                          captionMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    captionRect.width()));
        painter->setFont(option.font);
        painter->setPen(QColor(0x5b, 0x6b, 0x80));
        const QRect pathRect(textRect.left(), captionRect.bottom() + 3, textRect.width(),
                             option.fontMetrics.height());
        // A path loses its middle rather than its end, so both its start and its last part, which
        // tells similar paths apart, stay readable.
        painter->drawText(pathRect, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data(TBackstageGalleryModel::DescriptionRole).toString(),
                                                        Qt::ElideMiddle, pathRect.width()));

        const bool pinned = index.data(TBackstageGalleryModel::PinnedRole).toBool();
        // An unpinned row shows its pin only under the mouse, as an offer to pin it; a pinned row
        // shows it at all times.
        if (pinned || hovered)
            PaintPin(painter, PinRect(row), pinned);
        painter->restore();
    }

private:
    // Upright and filled when pinned; tilted and hollow otherwise.
    static void PaintPin(QPainter* painter, const QRectF& box, bool pinned)
    {
        painter->save();
        // The origin moves to the middle of the box so that the rotation turns the pin about its
        // own centre. Only the centre of the box is used; the shape has a fixed size of 12 by 16,
        // so a larger box would not enlarge it.
        painter->translate(box.center());
        if (!pinned)
            painter->rotate(45);
        painter->setPen(QPen(pinned ? BandColour : QColor(0x80, 0x80, 0x80), 1.5));
        painter->setBrush(pinned ? BandColour : Qt::transparent);
        // Head, crossbar and needle from top to bottom: the head spans y -8 to 0, the bar lies at
        // 0 and the needle runs down to 8.
        painter->drawRect(QRectF(-3.5, -8, 7, 8));
        painter->drawLine(QPointF(-6, 0), QPointF(6, 0));
        painter->drawLine(QPointF(0, 0), QPointF(0, 8));
        painter->restore();
    }

    QIcon m_document;
    QIcon m_folder;
};

// A gallery: a click on a row (or Return on the current one) chooses its
// full path; a click on the pin turns the row's pin over.
class TGalleryView : public QListView {
public:
    // The model is only borrowed: a view does not take ownership of it, so it must outlive the
    // gallery. The callback receives the item's HintRole text, and the gallery itself decides
    // nothing about what a choice does.
    TGalleryView(const QString& objectName, QAbstractItemModel& model, std::function<void(const QString&)> chosen,
                 QWidget* parent)
        : QListView(parent), m_chosen(std::move(chosen))
    {
        setObjectName(objectName);
        setModel(&model);
        // setItemDelegate does not take ownership either, so the delegate is given the view as its
        // parent and is destroyed with it.
        setItemDelegate(new TGalleryDelegate(this));
        setMouseTracking(true);
        setFrameShape(QFrame::NoFrame);
        // Lets the view ask for one size hint and use it for all rows. A delegate whose height
        // varied by item would break the layout while this is on.
        setUniformItemSizes(true);
        // Keeps a double click or an edit key from opening the view's text editor over a row.
        setEditTriggers(NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(SingleSelection);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Remembers the row before the base class handles the press. Any button is recorded here;
        // the release checks which one it was.
        m_pressed = indexAt(event->position().toPoint());
        QListView::mousePressEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The base class finishes its own handling first, so selection and view state are settled
        // before the model or the callback can change anything.
        QListView::mouseReleaseEvent(event);
        const QPoint at = event->position().toPoint();
        const QModelIndex index = indexAt(at);
        // A click counts only when the left button goes down and up on the same row. Pressing on
        // one row and releasing on another, or on the empty space below the rows, does nothing.
        if (event->button() != Qt::LeftButton || !index.isValid() || index != m_pressed)
            return;
        // Cleared before acting, since either branch may change the rows. It also makes a double
        // click on one row act once: its second press arrives as a double-click event, not through
        // mousePressEvent, so the second release finds no pressed row.
        m_pressed = QPersistentModelIndex();
        // The test uses the same view coordinates as the mouse position. The pin's area takes
        // precedence, so toggling a pin never also chooses the row.
        if (TGalleryDelegate::PinRect(visualRect(index)).contains(at))
            model()->setData(index, !index.data(TBackstageGalleryModel::PinnedRole).toBool(),
                             TBackstageGalleryModel::PinnedRole);
        else
            m_chosen(index.data(TBackstageGalleryModel::HintRole).toString());
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Covers both the main Return key and the keypad's Enter. The event stops here when a row
        // is current, so the base class does not act on it too; without a current row it goes on
        // as usual.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            m_chosen(currentIndex().data(TBackstageGalleryModel::HintRole).toString());
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    std::function<void(const QString&)> m_chosen;
    // Persistent, because rows may be inserted, removed or moved between press and release; a
    // plain index could then point at another item, while this one follows its row or becomes
    // invalid.
    QPersistentModelIndex m_pressed;
};

QLabel* Label(const QString& objectName, const QString& text, QWidget* parent, int pointSizeDelta = 0,
              bool heading = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    // The size is relative to the label's own font, so headings scale with the application's font.
    // With a base of 9 points, a delta of 14 gives 23. The base must be set in points, as
    // pointSize() is -1 for a font set in pixels.
    font.setPointSize(font.pointSize() + pointSizeDelta);
    label->setFont(font);
    if (heading)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(BandColour.name()));
    return label;
}

// A link-like caption; clicking it runs the action.
QLabel* LinkLabel(const QString& objectName, const QString& caption, QWidget* parent, std::function<void()> action,
                  int pointSizeDelta = 1)
{
    // The caption is placed inside HTML, so it is escaped first; otherwise an ampersand or angle
    // bracket in it would be read as markup. The target "#" is a placeholder that makes the text a
    // link, and it is not used afterwards.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#1f5fa8;\">%1</a>").arg(caption.toHtmlEscaped()),
                             parent);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QFont font = label->font();
    font.setPointSize(font.pointSize() + pointSizeDelta);
    label->setFont(font);
    // The label does not open links by itself unless told to, so activation arrives here and the
    // link text is dropped. With the label as the context object, the connection and the action go
    // away with it.
    QObject::connect(label, &QLabel::linkActivated, label, [action = std::move(action)] { action(); });
    return label;
}

QPushButton* BandButton(const QString& objectName, const QString& caption, QWidget* parent, bool tab)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Tabs can stay checked and plain commands cannot. The tabs are not made exclusive here;
    // Refresh sets the state of each one.
    button->setCheckable(tab);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// A page's column: its title in large letters above its content.
QVBoxLayout* PageColumn(QWidget* page, const QString& titleName, const QString& title)
{
    // Only the layout is returned. A caller that needs to change the title later must look it up
    // by the object name, as BuildFilePage does.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(36, 24, 36, 24);
    column->setSpacing(10);
    column->addWidget(Label(titleName, title, page, 14, true));
    column->addSpacing(8);
    return column;
}

// The "Computer" location's picture: a monitor on its stand, drawn here as
// the style's own is too small for the pane.
QIcon ComputerIcon()
{
    QPixmap pixmap(64, 64);
    // A new pixmap has undefined contents, so it is cleared to transparent before the parts are
    // drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x33, 0x3f, 0x4d), 3));
    painter.setBrush(QColor(0x3d, 0x7c, 0xbc));
    painter.drawRoundedRect(QRectF(6, 8, 52, 36), 4, 4);
    painter.setBrush(QColor(0x33, 0x3f, 0x4d));
    painter.drawRect(QRectF(28, 44, 8, 8));
    painter.drawRoundedRect(QRectF(18, 52, 28, 5), 2, 2);
    return QIcon(pixmap);
}

QFrame* Rule(QWidget* parent, const QString& colour)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    // The line's look comes from the style sheet background filling this single pixel of height,
    // not from the frame's own drawing, which the sheet turns off with its border.
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colour));
    return line;
}

} // namespace

// Widgets are built first, then connected, then refreshed. Refresh dereferences the tabs, stacks
// and buttons that the Build methods store in members, so it must not run, directly or through a
// signal, before all of them are done.
TBackstage::TBackstage(TProgramModel& program, QWidget* parent)
    : QWidget(parent), m_model(program.Session())
{
    setObjectName(QStringLiteral("dxBackstageView"));
    // A child widget is transparent by default; filling it with the white window colour hides
    // whatever lies behind the view.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);

    // Needed only while the pages are built: labels take their text from it and link actions copy
    // their addresses, so it can be a local. Later changes to the links or version do not reach
    // the pages.
    TBackstageInfo info;
    program.Recent().SetLinks(info, program.Links().Addresses());

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(BuildBand());
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcBackstage"));
    m_pages->insertWidget(FilePage, BuildFilePage(program));
    m_pages->insertWidget(HelpPage, BuildHelpPage(info));
    m_pages->insertWidget(AboutPage, BuildAboutPage(info));
    row->addWidget(m_pages, 1);

    connect(&m_model, &TBackstageModel::Changed, this, &TBackstage::Refresh);
    // This and the next three connections pass the session's signals straight on as the view's
    // own, so its owner need not know the model.
    connect(&m_model, &TBackstageModel::Shown, this, &TBackstage::Shown);
    connect(&m_model, &TBackstageModel::Closed, this, &TBackstage::Closed);
    connect(&m_model, &TBackstageModel::SessionChanged, this, &TBackstage::SessionChanged);
    connect(&m_model, &TBackstageModel::ExitRequested, this, &TBackstage::ExitRequested);
    // The current folder's gallery shows only while it holds a folder.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&program.CurrentFolder(), signal, this, &TBackstage::Refresh);
    // A model reset does not emit the row signals above, so it needs its own connection.
    connect(&program.CurrentFolder(), &QAbstractItemModel::modelReset, this, &TBackstage::Refresh);
    // No signal has fired yet, so the first state is read from the model here.
    Refresh();
}

QWidget* TBackstage::BuildBand()
{
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnlBackstageBand"));
    band->setFixedWidth(190);
    // Every rule is tied to the band's object name and so leaves the pages' buttons alone. The
    // checked rule comes after the hover rule because both weigh the same and the later one wins:
    // the active tab keeps its colour under the mouse.
    band->setStyleSheet(QStringLiteral(
        "#pnlBackstageBand { background: %1; }"
        "#pnlBackstageBand QPushButton, #pnlBackstageBand QToolButton { color: white; border: none;"
        " background: transparent; padding: 9px 22px; text-align: left; font-size: 11pt; }"
        "#pnlBackstageBand QPushButton:hover, #pnlBackstageBand QToolButton:hover { background: #2b6197; }"
        "#pnlBackstageBand QPushButton:checked { background: #3d7cbc; font-weight: bold; }")
                            .arg(BandColour.name()));
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);

    auto* back = new QToolButton(band);
    back->setObjectName(QStringLiteral("btnBackstageBack"));
    back->setText(QStringLiteral("\u2190"));
    back->setToolTip(QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    QFont arrow = back->font();
    arrow.setPointSize(arrow.pointSize() + 8);
    back->setFont(arrow);
    connect(back, &QToolButton::clicked, &m_model, &TBackstageModel::Close);
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addSpacing(8);

    auto* newProject = BandButton(QStringLiteral("btnNewProject"), QStringLiteral("New Project"), band, false);
    connect(newProject, &QPushButton::clicked, &m_model, &TBackstageModel::NewProject);
    column->addWidget(newProject);

    const std::pair<TBackstageTab, QString> tabs[] = {
        {TBackstageTab::Open, QStringLiteral("Open")},     {TBackstageTab::Save, QStringLiteral("Save")},
        {TBackstageTab::SaveAs, QStringLiteral("Save As")}, {TBackstageTab::Help, QStringLiteral("Help")},
        {TBackstageTab::About, QStringLiteral("About")}};
    for (const auto& [tab, caption] : tabs) {
        // The object name is the caption without spaces, so "Save As" becomes tabSaveAs. Changing
        // a caption therefore changes the name by which the button can be found.
        auto* button = BandButton(QStringLiteral("tab") + QString(caption).remove(u' '), caption, band, true);
        // The model decides which tab is checked.
        connect(button, &QPushButton::clicked, this, [this, tab = tab] {
            m_model.SelectTab(tab);
            // A click flips a checkable button by itself, so clicking the active tab would uncheck
            // it. Refreshing even when the model reports no change puts the checks back in line
            // with it.
            Refresh();
        });
        // The tab's enum value is its slot, and Refresh walks slots 0 to 4, so the five values
        // must be exactly those.
        m_tabs[static_cast<int>(tab)] = button;
        column->addWidget(button);
    }

    column->addSpacing(8);
    auto* rule = Rule(band, QStringLiteral("#4f7fae"));
    column->addWidget(rule);
    column->addSpacing(8);
    auto* closeProject = BandButton(QStringLiteral("btnCloseProject"), QStringLiteral("Close Project"), band, false);
    connect(closeProject, &QPushButton::clicked, &m_model, &TBackstageModel::CloseProject);
    auto* setup = BandButton(QStringLiteral("btnSetup"), QStringLiteral("Setup"), band, false);
    connect(setup, &QPushButton::clicked, &m_model, &TBackstageModel::Setup);
    auto* exit = BandButton(QStringLiteral("btnExit"), QStringLiteral("Exit"), band, false);
    connect(exit, &QPushButton::clicked, &m_model, &TBackstageModel::Exit);
    for (QPushButton* b : {closeProject, setup, exit})
        column->addWidget(b);
    column->addStretch(1);
    return band;
}

QWidget* TBackstage::BuildFilePage(TProgramModel& program)
{
    auto* page = new QWidget(this);
    // The title starts empty because Open, Save and Save As share this page; Refresh fills it in
    // for the active tab.
    auto* column = PageColumn(page, QStringLiteral("lblBackstageFileTitle"), {});
    m_fileTitle = page->findChild<QLabel*>(QStringLiteral("lblBackstageFileTitle"));

    auto* row = new QHBoxLayout;
    row->setSpacing(28);
    column->addLayout(row, 1);

    // The location pane: "Recent Projects" (on "Open" only) and "Computer".
    auto* pane = new QFrame(page);
    pane->setObjectName(QStringLiteral("pnlLocations"));
    pane->setFixedWidth(230);
    pane->setStyleSheet(QStringLiteral(
        "#pnlLocations QToolButton { border: none; padding: 10px 8px; text-align: left; font-size: 11pt; }"
        "#pnlLocations QToolButton:hover { background: #e5f1fb; }"
        "#pnlLocations QToolButton:checked { background: #cce4f7; }"));
    auto* paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(0, 0, 0, 0);
    paneColumn->setSpacing(2);
    // Makes one checkable location button. It captures by reference, which is fine as it is only
    // called inside this method; the click handler outlives the method and so copies its location.
    const auto location = [&](const QString& objectName, const QString& caption, const QIcon& icon,
                              TBackstageLocation where) {
        auto* button = new QToolButton(pane);
        button->setObjectName(objectName);
        button->setText(caption);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [this, where] {
            // As with the tabs, the model holds the choice and the refresh undoes the button's own
            // toggling, so one location stays checked even when it is clicked again.
            m_model.CheckLocation(where);
            Refresh();
        });
        paneColumn->addWidget(button);
        return button;
    };
    m_recentProjects = location(QStringLiteral("btnRecentProjects"), QStringLiteral("Recent Projects"),
                                QIcon(PicturePath(QStringLiteral("ribbon-open-project"))),
                                TBackstageLocation::RecentProjects);
    m_computer = location(QStringLiteral("btnComputer"), QStringLiteral("Computer"),
                          ComputerIcon(), TBackstageLocation::Computer);
    paneColumn->addStretch(1);
    row->addWidget(pane);

    // The galleries keep copies of these callbacks, which hold nothing but this. Both folder
    // galleries share chooseFolder, so a current and a recent folder are chosen in the same way.
    const auto chooseDocument = [this](const QString& file) { m_model.ChooseRecentDocument(file); };
    const auto chooseFolder = [this](const QString& folder) { m_model.ChooseFolder(folder); };

    m_locations = new QStackedWidget(page);
    // "Recent Projects"
    auto* recent = new QWidget(m_locations);
    auto* recentColumn = new QVBoxLayout(recent);
    recentColumn->setContentsMargins(0, 0, 0, 0);
    recentColumn->addWidget(Label(QStringLiteral("lblRecentProjects"), QStringLiteral("Recent Projects"), recent, 4, true));
    recentColumn->addWidget(Rule(recent, QStringLiteral("#d5dde6")));
    recentColumn->addWidget(new TGalleryView(QStringLiteral("bvgcRecentDocuments"), program.RecentDocuments(),
                                             chooseDocument, recent),
                            1);
    // The stack's index is the location's enum value, which Refresh uses to pick the pane, so the
    // two locations must have the values 0 and 1.
    m_locations->insertWidget(static_cast<int>(TBackstageLocation::RecentProjects), recent);

    // "Computer"
    auto* computer = new QWidget(m_locations);
    auto* computerColumn = new QVBoxLayout(computer);
    computerColumn->setContentsMargins(0, 0, 0, 0);
    computerColumn->addWidget(Label(QStringLiteral("lblComputer"), QStringLiteral("Computer"), computer, 4, true));
    computerColumn->addWidget(Rule(computer, QStringLiteral("#d5dde6")));
    auto* browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Browse"), computer);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    browse->setIconSize(QSize(24, 24));
    browse->setMinimumHeight(38);
    browse->setMinimumWidth(120);
    connect(browse, &QPushButton::clicked, &m_model, &TBackstageModel::Browse);
    computerColumn->addWidget(browse, 0, Qt::AlignLeft);
    computerColumn->addSpacing(6);
    // Groups the heading with its gallery so that Refresh can hide both at once when there is no
    // current folder.
    m_currentFolderGroup = new QWidget(computer);
    auto* currentColumn = new QVBoxLayout(m_currentFolderGroup);
    currentColumn->setContentsMargins(0, 0, 0, 0);
    currentColumn->addWidget(
        Label(QStringLiteral("lblCurrentFolder"), QStringLiteral("Current Folder"), m_currentFolderGroup, 1));
    // Kept as a member because Refresh asks its model for the row count. The height is fixed to
    // one row plus 4. An empty model has a row hint of -1, so the fallback repeats the delegate's
    // sum: with a font height of 16, 2 * 16 + 22 is 54, the same as 50 + 4.
    m_currentFolder =
        new TGalleryView(QStringLiteral("bvgcCurrentFolder"), program.CurrentFolder(), chooseFolder, m_currentFolderGroup);
    // One folder at most.
    m_currentFolder->setFixedHeight(m_currentFolder->sizeHintForRow(0) > 0 ? m_currentFolder->sizeHintForRow(0) + 4
                                                                           : 2 * fontMetrics().height() + 22);
    currentColumn->addWidget(m_currentFolder);
    computerColumn->addWidget(m_currentFolderGroup);
    computerColumn->addWidget(Label(QStringLiteral("lblRecentFolders"), QStringLiteral("Recent Folders"), computer, 1));
    // The stretch gives this gallery all the height left over by the fixed parts above it.
    computerColumn->addWidget(
        new TGalleryView(QStringLiteral("bvgcRecentPaths"), program.RecentPaths(), chooseFolder, computer), 1);
    m_locations->insertWidget(static_cast<int>(TBackstageLocation::Computer), computer);

    row->addWidget(m_locations, 1);
    return page;
}

QWidget* TBackstage::BuildHelpPage(const TBackstageInfo& info)
{
    auto* page = new QWidget(this);
    auto* column = PageColumn(page, QStringLiteral("lblHelpTitle"), QStringLiteral("Help"));

    // A command with its picture button, its caption as a link and its text below.
    const auto command = [&](const QString& name, const QString& caption, const QString& text, const QIcon& icon,
                             const std::function<void()>& action) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        auto* button = new QToolButton(page);
        // The three widgets share one stem: "ProgramHelp" gives btnProgramHelp, lnkProgramHelp and
        // lblProgramHelpText.
        button->setObjectName(QStringLiteral("btn") + name);
        button->setIcon(icon);
        button->setIconSize(QSize(36, 36));
        button->setAutoRaise(true);
        button->setToolTip(caption);
        // The same action is connected to the button and handed to the link below, so picture and
        // caption cannot drift apart. The button is returned so that a caller can adjust it
        // further.
        connect(button, &QToolButton::clicked, this, action);
        row->addWidget(button, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(LinkLabel(QStringLiteral("lnk") + name, caption, page, action, 2));
        texts->addWidget(Label(QStringLiteral("lbl") + name + QStringLiteral("Text"), text, page));
        row->addLayout(texts, 1);
        column->addLayout(row);
        return button;
    };
    const auto group = [&](const QString& name, const QString& caption) {
        column->addSpacing(10);
        column->addWidget(Label(QStringLiteral("lbl") + name, caption, page, 3, true));
        column->addWidget(Rule(page, QStringLiteral("#d5dde6")));
    };

    group(QStringLiteral("Support"), QStringLiteral("Support"));
    command(QStringLiteral("ProgramHelp"), QStringLiteral("Program Help"),
            QStringLiteral("Detailed document explaining on how to use this program."),
            QIcon(PicturePath(QStringLiteral("ribbon-help"))), [this] { emit ProgramHelpClicked(); });
    const QString documentationHint = QStringLiteral("Click here to open drive user manual");
    // Documentation goes directly to the model, while its neighbours are emitted as signals for
    // the view's owner. Its tool tip replaces the caption that the helper set.
    command(QStringLiteral("Documentation"), QStringLiteral("Documentation"), documentationHint,
            style()->standardIcon(QStyle::SP_FileDialogContentsView), [this] { m_model.Documentation(); })
        ->setToolTip(documentationHint);
    command(QStringLiteral("CheckForUpdate"), QStringLiteral("Check for Update"),
            QStringLiteral("Check if an update of this software is available. (Requires internet connection)."),
            QIcon(PicturePath(QStringLiteral("ribbon-check-update"))), [this] { emit CheckForUpdateClicked(); });

    group(QStringLiteral("Links"), QStringLiteral("Links"));
    const QString linkNames[] = {QStringLiteral("lnkWebSite"), QStringLiteral("lnkMvProducts"),
                                 QStringLiteral("lnkSoftwareTools")};
    // Names and links are paired by position, so info must hold at least three links, in the order
    // of linkNames. The address is copied into the action because info is gone once the
    // constructor returns.
    for (int i = 0; i < 3; ++i) {
        auto* link = LinkLabel(linkNames[i], info.Links[i].Caption, page,
                               [this, url = info.Links[i].Url] { emit LinkClicked(url); });
        link->setToolTip(info.Links[i].Url);
        column->addWidget(link);
    }

    group(QStringLiteral("Feedback"), QStringLiteral("Feedback"));
    column->addWidget(LinkLabel(QStringLiteral("lnkFeedback"), QStringLiteral("Submit Comments, Suggestions or Bugs"),
                                page, [this] { emit FeedbackClicked(); }));
    column->addStretch(1);
    return page;
}

QWidget* TBackstage::BuildAboutPage(const TBackstageInfo& info)
{
    auto* page = new QWidget(this);
    auto* column = PageColumn(page, QStringLiteral("lblAboutTitle"), QStringLiteral("About"));
    column->addWidget(Label(QStringLiteral("lblVersionInformation"), QStringLiteral("Program Version Information"), page,
                            3, true));
    column->addWidget(Rule(page, QStringLiteral("#d5dde6")));

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* picture = new QLabel(page);
    picture->setObjectName(QStringLiteral("imgProgram"));
    picture->setPixmap(QIcon(PicturePath(QStringLiteral("program-icon"))).pixmap(64, 64));
    row->addWidget(picture, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(Label(QStringLiteral("lblProgramName"), info.ProgramName, page, 4));
    auto* version = new QHBoxLayout;
    version->addWidget(Label(QStringLiteral("lblMainProgram"), QStringLiteral("Main Program:"), page));
    version->addWidget(Label(QStringLiteral("lblVersion"), info.Version, page));
    version->addStretch(1);
    texts->addLayout(version);
    row->addLayout(texts, 1);
    column->addLayout(row);
    column->addStretch(1);
    return page;
}

// Copies the model's whole state into the widgets and may run at any time, any number of times. It
// cannot trigger itself through the buttons: setChecked does not emit clicked, the only button
// signal the handlers listen to.
void TBackstage::Refresh()
{
    const TBackstageTab tab = m_model.ActiveTab();
    // The count matches the tabs list in BuildBand; a new tab must be added there, here and to the
    // size of m_tabs.
    for (int i = 0; i < 5; ++i)
        m_tabs[i]->setChecked(i == static_cast<int>(tab));
    switch (tab) {
    case TBackstageTab::Help: m_pages->setCurrentIndex(HelpPage); break;
    case TBackstageTab::About: m_pages->setCurrentIndex(AboutPage); break;
    default:
        m_pages->setCurrentIndex(FilePage);
        m_fileTitle->setText(tab == TBackstageTab::SaveAs ? QStringLiteral("Save As") : QStringLiteral("Open"));
        break;
    }
    m_recentProjects->setVisible(m_model.RecentProjectsVisible());
    const TBackstageLocation checked = m_model.CheckedLocation();
    m_recentProjects->setChecked(checked == TBackstageLocation::RecentProjects);
    m_computer->setChecked(checked == TBackstageLocation::Computer);
    // Shows the pane for the checked location, whether it was the user or the model that changed
    // it.
    m_locations->setCurrentIndex(static_cast<int>(checked));
    m_currentFolderGroup->setVisible(m_currentFolder->model()->rowCount() > 0);
}

void TBackstage::keyPressEvent(QKeyEvent* event)
{
    // Also catches Escape pressed in a child widget that leaves the key unhandled, as Qt then
    // passes the event up to the parent. Other keys go to the base class so that they can travel
    // further up.
    if (event->key() == Qt::Key_Escape) {
        m_model.Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The ribbon of the main window built from ordinary widgets.
#include "Ribbon.h"

#include "Pictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Stacks three layers: a quick-access bar, a row with the FILE button and the tabs, and a panel
// with one page of command groups for each tab. The pages are put together from the inside out:
// CommandButton makes the buttons, Group sets them above a caption, and GroupRow lines up the
// groups. The tab bar's current index picks the page, so tabs and pages must be added in the same
// order. Clicks leave as signals of TRibbon, with no command carried out here.
QToolButton* CommandButton(const QString& objectName, const QString& caption, const QString& picture, int iconSize,
                           Qt::ToolButtonStyle style, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(QIcon(PicturePath(picture)));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolButtonStyle(style);
    button->setAutoRaise(true);
    return button;
}

// A group: its buttons side by side with the group's caption below them.
QFrame* Group(const QString& objectName, const QString& caption, std::initializer_list<QToolButton*> buttons,
              QWidget* parent)
{
    auto* group = new QFrame(parent);
    group->setObjectName(objectName);
    group->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(6, 2, 6, 2);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QToolButton* b : buttons) {
        // The buttons arrive as children of the whole panel, because they are made before their
        // group exists. From here on the group owns them, and they show, hide and are deleted with
        // it.
        b->setParent(group);
        row->addWidget(b);
    }
    column->addLayout(row);
    // An empty caption, as for grpUpdate, still gets its label, so every group is built the same
    // way.
    auto* label = new QLabel(caption, group);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color: #5b6b80;"));
    column->addWidget(label);
    return group;
}

// The line's colour comes from the style sheet's color property, which a plain frame uses for
// drawing its shape.
QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: #cfd8e3;"));
    return line;
}

// Makes one page of the ribbon. The groups come in with another parent and become children of the
// row when the layout takes them.
QWidget* GroupRow(std::initializer_list<QWidget*> groups, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    bool first = true;
    for (QWidget* g : groups) {
        // A line goes before each group except the first, so two groups give group, line, group,
        // with none at either end.
        if (!first)
            layout->addWidget(Separator(row));
        first = false;
        layout->addWidget(g);
    }
    // The stretch at the end takes the spare width and keeps the groups at the left.
    layout->addStretch(1);
    return row;
}

} // namespace

TRibbon::TRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ribbon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Quick-access bar.
    auto* quick = new QWidget(this);
    quick->setObjectName(QStringLiteral("QuickAccessBar"));
    auto* quickRow = new QHBoxLayout(quick);
    quickRow->setContentsMargins(4, 2, 4, 2);
    quickRow->setSpacing(2);
    // Icons only: an Alt letter on them would be invisible and take the
    // letter of a visible button ("&Start Project"); Ctrl+O and Ctrl+S are
    // their keys.
    QToolButton* quickOpen =
        CommandButton(QStringLiteral("qaOpenProject"), QStringLiteral("Open Project"), QStringLiteral("qa-open-project"),
                      16, Qt::ToolButtonIconOnly, quick);
    QToolButton* quickSave =
        CommandButton(QStringLiteral("qaSaveProject"), QStringLiteral("Save Project"), QStringLiteral("qa-save-project"),
                      16, Qt::ToolButtonIconOnly, quick);
    // The captions are not drawn on icon-only buttons, so the tooltips have to name the command.
    // They only mention the keys; no shortcut is set on these buttons.
    quickOpen->setToolTip(QStringLiteral("Open Project (Ctrl+O)"));
    quickSave->setToolTip(QStringLiteral("Save Project (Ctrl+S)"));
    quickRow->addWidget(quickOpen);
    quickRow->addWidget(quickSave);
    quickRow->addStretch(1);
    layout->addWidget(quick);

    // "FILE" and the tabs.
    auto* tabRow = new QWidget(this);
    auto* tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(0);
    auto* file = new QToolButton(tabRow);
    file->setObjectName(QStringLiteral("ApplicationButton"));
    file->setText(QStringLiteral("FILE"));
    file->setStyleSheet(QStringLiteral(
        "QToolButton { background: #2b5a8c; color: white; font-weight: bold; padding: 4px 18px; border: none; }"
        "QToolButton:hover { background: #3a6fa6; }"));
    tabLayout->addWidget(file);
    m_tabs = new QTabBar(tabRow);
    m_tabs->setObjectName(QStringLiteral("RibbonTabs"));
    m_tabs->addTab(QStringLiteral("HOME"));
    m_tabs->addTab(QStringLiteral("HELP"));
    // No base line is drawn under the tabs, and they keep their own width instead of spreading
    // over the row.
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    tabLayout->addWidget(m_tabs);
    tabLayout->addStretch(1);
    layout->addWidget(tabRow);

    m_groups = new QStackedWidget(this);
    m_groups->setObjectName(QStringLiteral("RibbonGroups"));
    // The #RibbonGroups selector limits the rule to the panel itself. Without a selector, the
    // white background and the bottom border would also apply to the widgets inside it.
    m_groups->setStyleSheet(QStringLiteral("#RibbonGroups { background: white; border-bottom: 1px solid #cfd8e3; }"));
    // The large ribbon buttons share a 32 pixel icon with the caption below it, against 16 pixels
    // and no caption in the quick-access bar.
    const auto big = [](const char* name, const char* caption, const char* picture, QWidget* p) {
        return CommandButton(QLatin1String(name), QLatin1String(caption), QLatin1String(picture), 32,
                             Qt::ToolButtonTextUnderIcon, p);
    };
    QToolButton* newProject = big("rbnNewProject", "New Project", "ribbon-new-project", m_groups);
    QToolButton* openProject = big("rbnOpenProject", "Open Project", "ribbon-open-project", m_groups);
    QToolButton* activeProject = big("rbnActiveProject", "Active Project", "ribbon-active-project", m_groups);
    QToolButton* projectInformation =
        big("rbnProjectInformation", "Project Information", "ribbon-project-information", m_groups);
    QToolButton* help = big("rbnHelp", "Help", "ribbon-help", m_groups);
    QToolButton* literature = big("rbnProductLiterature", "View Product Literature", "literature-catalog", m_groups);
    literature->setToolTip(QStringLiteral("View available product literature"));
    QToolButton* update = big("rbnCheckForUpdate", "Check for Update", "ribbon-check-update", m_groups);
    // Being a child of m_groups does not make a widget a page; only addWidget does. This first
    // call gives page 0 for "HOME", the next one page 1 for "HELP".
    m_groups->addWidget(GroupRow({Group(QStringLiteral("grpProject"), QStringLiteral("Project"),
                                        {newProject, openProject, activeProject}, m_groups),
                                  Group(QStringLiteral("grpProjectInformation"), QString(), {projectInformation}, m_groups)},
                                 m_groups));
    m_groups->addWidget(GroupRow({Group(QStringLiteral("grpHelp"), QStringLiteral("Help"), {help, literature}, m_groups),
                                  Group(QStringLiteral("grpUpdate"), QString(), {update}, m_groups)},
                                 m_groups));
    layout->addWidget(m_groups);

    // Connected after the tabs and pages exist, so the signal from adding the first tab is not
    // seen. That does no harm, as both sides start at index 0.
    connect(m_tabs, &QTabBar::currentChanged, m_groups, &QStackedWidget::setCurrentIndex);
    connect(file, &QToolButton::clicked, this, &TRibbon::FileClicked);
    connect(newProject, &QToolButton::clicked, this, &TRibbon::NewProjectClicked);
    connect(openProject, &QToolButton::clicked, this, &TRibbon::OpenProjectClicked);
    connect(activeProject, &QToolButton::clicked, this, &TRibbon::ActiveProjectClicked);
    connect(projectInformation, &QToolButton::clicked, this, &TRibbon::ProjectInformationClicked);
    connect(help, &QToolButton::clicked, this, &TRibbon::HelpClicked);
    connect(literature, &QToolButton::clicked, this, &TRibbon::ProductLiteratureClicked);
    connect(update, &QToolButton::clicked, this, &TRibbon::CheckForUpdateClicked);
    // The quick buttons have signals of their own, so the owner can tell them from the large "Open
    // Project" button, which emits OpenProjectClicked.
    connect(quickOpen, &QToolButton::clicked, this, &TRibbon::QuickOpenClicked);
    connect(quickSave, &QToolButton::clicked, this, &TRibbon::QuickSaveClicked);
}

// Only the panel of groups is switched; the quick-access bar, "FILE" and the tabs stay, and the
// current tab is kept.
void TRibbon::SetGroupsVisible(bool visible)
{
    m_groups->setVisible(visible);
}

bool TRibbon::GroupsVisible() const
{
    // Asks for the panel's own state. After SetGroupsVisible(true) this is true even while the
    // window around it is not shown, when isVisible would still give false.
    return !m_groups->isHidden();
}

void TRibbon::SetActiveTab(int index)
{
    // Setting the tab bar is enough, as the page follows through the connection made in the
    // constructor. QTabBar ignores an index out of range, so tab and page then both stay as they
    // are.
    m_tabs->setCurrentIndex(index);
}

int TRibbon::ActiveTab() const
{
    // The tab bar is the one place that holds the current tab, and it answers the same whether or
    // not the groups are shown.
    return m_tabs->currentIndex();
}

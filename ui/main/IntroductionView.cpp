// The introduction view.
#include "IntroductionView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out five numbered step rows, a check box and three buttons, and passes their clicks and
// toggles on as the view's own signals, so the owner decides what follows. The step labels start
// empty and get their text from SetStepTitles, which can be called again whenever the titles
// change. The check box itself holds the option: ShowIntroduction reads it and SetShowIntroduction
// writes it without a signal.
TIntroductionView::TIntroductionView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProjectPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    auto* heading = new QLabel(QStringLiteral("Enervisor Project"), this);
    heading->setObjectName(QStringLiteral("lblIntroTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold; color: #1f3b5c;"));
    layout->addWidget(heading);
    layout->addSpacing(16);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(14);
    grid->setHorizontalSpacing(18);
    // Rows count from 0 but captions and object names from 1: i = 0 gives "Step 1." and
    // lblIntroStep1 in grid row 0. The bound must stay equal to the size of m_steps.
    for (int i = 0; i < 5; ++i) {
        auto* number = new QLabel(QStringLiteral("Step %1.").arg(i + 1), this);
        number->setStyleSheet(QStringLiteral("font-size: 13pt; font-weight: bold; color: #2b5a8c;"));
        m_steps[static_cast<std::size_t>(i)] = new QLabel(this);
        m_steps[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("lblIntroStep%1").arg(i + 1));
        m_steps[static_cast<std::size_t>(i)]->setStyleSheet(QStringLiteral("font-size: 13pt;"));
        grid->addWidget(number, i, 0);
        grid->addWidget(m_steps[static_cast<std::size_t>(i)], i, 1);
    }
    // The title column takes all spare width, so the numbers stay close to their titles.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    m_show = new QCheckBox(QStringLiteral("Show introduction screen"), this);
    m_show->setObjectName(QStringLiteral("chkShowIntroduction"));
    layout->addWidget(m_show);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* start = new QPushButton(QStringLiteral("&Start Project"), this);
    start->setObjectName(QStringLiteral("btnStartProject"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btnIntroHelp"));
    auto* mainMenu = new QPushButton(QStringLiteral("&Main Menu"), this);
    mainMenu->setObjectName(QStringLiteral("btnIntroMainMenu"));
    for (QPushButton* b : {start, help, mainMenu})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(start, &QPushButton::clicked, this, &TIntroductionView::StartProjectClicked);
    connect(help, &QPushButton::clicked, this, &TIntroductionView::HelpClicked);
    connect(mainMenu, &QPushButton::clicked, this, &TIntroductionView::MainMenuClicked);
    connect(m_show, &QCheckBox::toggled, this, &TIntroductionView::ShowIntroductionToggled);
}

void TIntroductionView::SetStepTitles(const std::array<QString, 5>& titles)
{
    // Both arrays have five entries by type, so one index serves both. A blank title leaves its
    // row with the number alone.
    for (std::size_t i = 0; i < titles.size(); ++i)
        m_steps[i]->setText(titles[i].trimmed());
}

void TIntroductionView::SetShowIntroduction(bool show)
{
    // Without the blocker, setChecked would emit toggled and the owner would get
    // ShowIntroductionToggled as if the user had clicked. It ends with the function, so later
    // clicks are reported again.
    const QSignalBlocker quiet(m_show);
    m_show->setChecked(show);
}

bool TIntroductionView::ShowIntroduction() const
{
    return m_show->isChecked();
}

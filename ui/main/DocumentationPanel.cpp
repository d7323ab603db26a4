// The documentation panel: the document pictures side by side over the
// client area, drawn from the program's own cover pictures.
#include "DocumentationPanel.h"

#include "LinkActions.h"
#include "Pictures.h"
#include "uLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a row of clickable cover pictures, each with a text link under it, and turns clicks on
// either into one signal carrying the document's index. That index ties everything together: it
// picks the cover here, the caption from LiteratureDocuments(), the link in m_texts and the
// document the main window opens. The order of these names must therefore match that of
// LiteratureDocuments(). The links are created empty in the constructor and get their words later
// through SetDocumentTexts.
const char* const CoverPictures[TDocumentationPanel::DocumentCount] = {"literature-catalog", "literature-nema1",
                                                                       "literature-nema3r"};

} // namespace

TDocumentationPanel::TDocumentationPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlDocumentation"));
    setAutoFillBackground(true);
    // The selector is the object name set above, so the rule does not spread to the child widgets;
    // renaming the panel means changing both.
    setStyleSheet(QStringLiteral("#pnlDocumentation { background: #f4f7fa; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* title = new QLabel(QStringLiteral("Product Literature"), this);
    title->setObjectName(QStringLiteral("lblDocumentationTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: #1f3b5c;"));
    layout->addWidget(title);
    // One share of the spare height goes above the row and two below it: with 300 pixels to spare,
    // 100 lie above and 200 below.
    layout->addStretch(1);

    auto* documents = new QHBoxLayout;
    documents->addStretch(1);
    const QString hint = QStringLiteral("Click document to view");
    for (int i = 0; i < DocumentCount; ++i) {
        const TLiteratureDocument& document = LiteratureDocuments()[static_cast<std::size_t>(i)];
        auto* column = new QVBoxLayout;
        auto* picture = new QToolButton(this);
        // Object names count from 1 while the signal counts from 0: the first picture is
        // imgDocument1 and reports 0.
        picture->setObjectName(QStringLiteral("imgDocument%1").arg(i + 1));
        picture->setText(document.Caption);
        picture->setToolTip(hint);
        picture->setIcon(QIcon(PicturePath(QLatin1String(CoverPictures[i]))));
        picture->setIconSize(QSize(150, 212));
        picture->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        picture->setAutoRaise(true);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; color: #1f3b5c; padding: 6px; }"
                                              "QToolButton:hover { background: #e1e9f2; border-radius: 6px; }"));
        column->addWidget(picture, 0, Qt::AlignHCenter);
        m_texts[static_cast<std::size_t>(i)] = new TLink(this);
        TLink* text = m_texts[static_cast<std::size_t>(i)];
        text->setObjectName(QStringLiteral("lblDocument%1").arg(i + 1));
        text->setToolTip(hint);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text, 0, Qt::AlignHCenter);
        documents->addLayout(column);
        documents->addSpacing(40);
        // i is captured by value, because the loop variable is gone by the time a click arrives.
        connect(picture, &QToolButton::clicked, this, [this, i] { emit DocumentClicked(i); });
        connect(text, &TLink::clicked, this, [this, i] { emit DocumentClicked(i); });
    }
    documents->addStretch(1);
    layout->addLayout(documents);
    layout->addStretch(2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnDocumentationClose"));
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &TDocumentationPanel::CloseClicked);
}

void TDocumentationPanel::SetDocumentTexts(const std::array<QString, DocumentCount>& texts)
{
    // Relies on the constructor having filled each entry of m_texts; both arrays have
    // DocumentCount entries, so one index serves both.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        m_texts[i]->setText(texts[i]);
        m_texts[i]->adjustSize();
    }
}

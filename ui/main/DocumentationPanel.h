// The documentation panel (pnlDocumentation): a picture of each product
// document with its caption, the document's text below it and "Close". It
// only reports the clicks; the program opens the documents.
#pragma once

#include <QWidget>

#include <array>

class TLink;

class TDocumentationPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int DocumentCount = 3;

    explicit TDocumentationPanel(QWidget* parent = nullptr);

    // The texts below the pictures, set when the main window is first shown.
    void SetDocumentTexts(const std::array<QString, DocumentCount>& texts);

signals:
    void DocumentClicked(int index); // 0-based, in the order of the pictures
    void CloseClicked();

private:
    std::array<TLink*, DocumentCount> m_texts{};
};

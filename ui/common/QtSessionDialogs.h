// The session's message boxes, beep and file dialogs as the program shows
// them: QMessageBox with the kind's icon and the buttons in their order,
// QApplication::beep, QFileDialog. Tests of the windows queue their answers
// beforehand (as a user would click them) and read what was shown; a box
// with no queued answer is shown for real.
#pragma once

#include "FileDialogs.h"
#include "SessionDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QWidget;

// A message as it was shown.
struct TShownBox {
    QString Text;
    TSessionMessageKind Kind;
    TSessionButtons Buttons;
    bool operator==(const TShownBox&) const = default;
};

class TQtSessionDialogs : public ISessionDialogs {
public:
    explicit TQtSessionDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    TSessionButton MessageBox(const QString& text, TSessionMessageKind kind, const TSessionButtons& buttons) override;
    void Beep() override;

    // ---- for tests ----
    // The next boxes are answered with these buttons, in order, without
    // being shown.
    void QueueAnswers(std::initializer_list<TSessionButton> answers) { m_answers.insert(m_answers.end(), answers); }
    bool AnswersLeft() const { return !m_answers.empty(); }
    void ClearAnswers() { m_answers.clear(); }
    const std::vector<TShownBox>& Shown() const { return m_shown; }
    void ClearShown() { m_shown.clear(); }
    int Beeps() const { return m_beeps; }

private:
    QWidget* m_parent;
    std::deque<TSessionButton> m_answers;
    std::vector<TShownBox> m_shown;
    int m_beeps = 0;
};

// The title a box of this kind carries.
QString MessageBoxTitle(TSessionMessageKind kind);

// The session's filter text ("Description (*.ext)|*.ext|...") as the filter
// list of a Qt file dialog.
QStringList QtFileDialogFilters(const QString& sessionFilter);

class TQtFileDialogs : public IFileDialogs {
public:
    explicit TQtFileDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<QString> OpenFile(const TFileDialogRequest& request) override;
    std::optional<QString> SaveFile(const TFileDialogRequest& request) override;

    // ---- for tests ----
    // The next dialogs are answered with these names (nothing: cancelled),
    // in order, without being shown.
    void QueueAnswer(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }
    const std::vector<TFileDialogRequest>& Requests() const { return m_requests; }

private:
    std::optional<QString> Run(const TFileDialogRequest& request, bool save);
    std::optional<QString> Show(const TFileDialogRequest& request, bool save);
    QWidget* m_parent;
    std::deque<std::optional<QString>> m_answers;
    std::vector<TFileDialogRequest> m_requests;
};

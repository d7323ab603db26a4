// The parameter edits of the editor's pages (see ParameterEdits.h).
#include "ParameterEdits.h"

#include "KeyFilter.h"
#include "KeyFilters.h"
#include "ProgramModel.h"
#include "SystemEditor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

// Leaving an edit for another window or a pop-up is no leaving of the field:
// the user comes back to it.
bool MovesWithinWindow(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The number of characters a user may type. A length limit of the edit
// itself would also cut the texts the editor shows (a full-load current
// of "1,210.0" in a field that takes six typed characters).
class TTypedLength : public QValidator {
public:
    TTypedLength(int maxLength, QObject* parent) : QValidator(parent), m_maxLength(maxLength) {}
    State validate(QString& input, int&) const override
    {
        return input.size() <= m_maxLength ? Acceptable : Invalid;
    }

private:
    int m_maxLength;
};

} // namespace

QLabel* PageTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    return title;
}

QLabel* Description(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void ShowList(QComboBox* combo, const TIdList& list)
{
    QStringList items;
    for (const TIdList::Item& item : list.Items())
        items << item.Text;
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    if (shown != items) {
        combo->clear();
        combo->addItems(items);
    }
    combo->setCurrentIndex(list.ItemIndex());
}

void ShowChecked(QAbstractButton* button, bool checked)
{
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(exclusive);
}

void ShowText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

TParameterEdits::TParameterEdits(TProgramModel& model, QObject* parent) : QObject(parent), m_model(model) {}

QLineEdit* TParameterEdits::Add(int n, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(TEditorFields::ParameterEditName(n));
    edit->setValidator(new TTypedLength(TEditorFields::ParameterEditMaxLength(n), edit));
    edit->setAlignment(Qt::AlignRight);
    TKeyFilter::Install(edit, [](QChar key) { return KeyLock(key); });
    edit->installEventFilter(this);
    // textEdited comes from typing only, never from Refresh's setText.
    connect(edit, &QLineEdit::textEdited, this,
            [this, n](const QString& text) { m_model.Editor().ParameterEdited(n, text); });
    m_edits[n] = edit;
    return edit;
}

void TParameterEdits::Refresh()
{
    const TEditorFields& fields = m_model.Fields();
    for (const auto& [n, edit] : m_edits) {
        const TPlainPrmEdit* source = fields.ParameterEdit(n);
        ShowText(edit, source->Text());
        edit->setEnabled(source->Enabled());
    }
}

bool TParameterEdits::eventFilter(QObject* watched, QEvent* event)
{
    const bool focusIn = event->type() == QEvent::FocusIn, focusOut = event->type() == QEvent::FocusOut;
    if ((focusIn || focusOut) && MovesWithinWindow(event)) {
        for (const auto& [n, edit] : m_edits) {
            if (edit != watched)
                continue;
            if (focusIn) {
                m_model.Editor().EnterField(n);
            } else {
                m_model.Editor().LeaveField(n);
                emit Left(n);
            }
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Choice lists by object id and the fields of the utility page and the system editor.
#include "EditorFields.h"

void TIdList::AddItem(const QString& text, int32_t id)
{
    if (id != -1)
        m_items.push_back({text, id});
}

// The selection goes with the items: an old index kept over an empty list would make SelectedText
// read past its end.
void TIdList::Clear()
{
    m_items.clear();
    m_index = -1;
}

std::optional<int32_t> TIdList::ItemId(int i) const
{
    if (i < 0 || i >= Count())
        return std::nullopt;
    return m_items[static_cast<std::size_t>(i)].Id;
}

int32_t TIdList::SelectedId(int32_t defaultId) const
{
    return ItemId(m_index).value_or(defaultId);
}

// AddItem does not check for an id already present, so with duplicates the first item is the one
// found, selected and renamed.
int TIdList::IndexOfId(int32_t id) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<std::size_t>(i)].Id == id)
            return i;
    return -1;
}

bool TIdList::SelectId(int32_t id)
{
    const int i = IndexOfId(id);
    if (i < 0)
        return false;
    m_index = i;
    return true;
}

QString TIdList::ItemText(int32_t id, const QString& defaultText) const
{
    const int i = IndexOfId(id);
    return i < 0 ? defaultText : m_items[static_cast<std::size_t>(i)].Text;
}

bool TIdList::ReplaceText(int32_t id, const QString& text)
{
    const int i = IndexOfId(id);
    if (i < 0)
        return false;
    m_items[static_cast<std::size_t>(i)].Text = text;
    return true;
}

QString TIdList::SelectedText() const
{
    return m_index < 0 ? QString() : m_items[static_cast<std::size_t>(m_index)].Text;
}

TEditorFields::TEditorFields()
{
    // Indexing the map creates the edit. Map nodes do not move, so pointers handed out by
    // FindComponent and ParameterEdit stay good while this object lives.
    for (int n = 1; n <= PrmCount; ++n)
        if (IsMainWindowParameter(n))
            m_edits[n];
    for (int p = FlowPercentLow; p <= FlowPercentHigh; ++p)
        FlowPercentLabel[p].MaxLength = 45;
}

bool TEditorFields::IsMainWindowParameter(int n)
{
    // 11 and 38..91 are the setup dialog's: the drive curve and the CO2 factors
    // and efficiency curves.
    return (n >= 1 && n <= 37 && n != 11) || (n >= 92 && n <= PrmCount);
}

// The number is padded to two digits, so 5 gives "A105" and 37 gives "A137".
QString TEditorFields::ParameterEditName(int n)
{
    return QStringLiteral("A1%1").arg(n, 2, 10, QChar(u'0'));
}

int TEditorFields::ParameterEditMaxLength(int n)
{
    // Parameters 16 to 25 are the times and 26 to 35 the flow percents of the ten duty-cycle
    // points.
    if (n >= 16 && n <= 35)
        return 3;
    return n == 12 || n == 14 ? 8 : 6;
}

// The match is exact and case-sensitive. "A111" finds nothing, because parameter 11 has no edit
// here.
std::optional<IPrmEdit*> TEditorFields::FindComponent(const QString& name)
{
    for (auto& [n, edit] : m_edits)
        if (ParameterEditName(n) == name)
            return &edit;
    return std::nullopt;
}

TPlainPrmEdit* TEditorFields::ParameterEdit(int n)
{
    const auto it = m_edits.find(n);
    return it == m_edits.end() ? nullptr : &it->second;
}

const TPlainPrmEdit* TEditorFields::ParameterEdit(int n) const
{
    const auto it = m_edits.find(n);
    return it == m_edits.end() ? nullptr : &it->second;
}

void TEditorFields::SetRebateUnitItem(int id, const QString& text)
{
    // Replacing comes first so that a repeated refresh renames the item instead of adding a second
    // one with the same id.
    if (!RebateUnit.ReplaceText(id, text))
        RebateUnit.AddItem(text, id);
}

void TEditorFields::SetFlowControlItemName(int id, const QString& name)
{
    // Both lists are tried, and a list without the id is left unchanged.
    FanFlowControl.ReplaceText(id, name);
    PumpFlowControl.ReplaceText(id, name);
}

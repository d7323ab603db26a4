// The help component.
#include "Help.h"

#include "HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>

namespace {

// A window's modality changes only while it is hidden.
void SetModality(QWidget& window, Qt::WindowModality modality)
{
    if (window.windowModality() == modality)
        return;
    const bool shown = window.isVisible();
    window.hide();
    window.setWindowModality(modality);
    if (shown)
        window.show();
}

} // namespace

TCustomHelp::TCustomHelp(const QString& programFolder, QObject* parent) : QObject(parent), m_file(programFolder) {}

TCustomHelp::~TCustomHelp() = default;

void TCustomHelp::SetChmFile(const QString& value)
{
    const QString before = m_file.GetChmFile();
    m_file.SetChmFile(value);
    // Another file: the window shows the new one from its next topic on.
    if (m_file.GetChmFile() != before)
        m_viewer.reset();
}

int TCustomHelp::HelpTopic(const QString& topic)
{
    if (m_file.GetChmFile().isEmpty())
        return 0;
    if (!m_viewer) {
        std::string reason;
        const std::string path = QFile::encodeName(m_file.GetChmFile()).toStdString();
        std::optional<TChmArchive> archive = TChmArchive::Open(path, reason);
        if (!archive)
            return 0;
        m_viewer = std::make_unique<THelpViewer>(std::move(*archive));
    }
    // Asked from a modal dialog, the window must not be blocked by it: it
    // then comes in front of the dialog, modal itself, and is an ordinary
    // window again once the dialog has closed.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == m_viewer.get())
        modal = nullptr;
    SetModality(*m_viewer, modal ? Qt::ApplicationModal : Qt::NonModal);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        connect(dialog, &QDialog::finished, m_viewer.get(),
                [viewer = m_viewer.get()] { SetModality(*viewer, Qt::NonModal); }, Qt::SingleShotConnection);
    return m_viewer->ShowTopic(THelpFile::TopicPage(topic)) ? 1 : 0;
}

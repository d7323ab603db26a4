// The help component.
#include "Help.h"

#include "HelpViewer.h"

#include <QApplication>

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
        std::optional<TChmArchive> archive = TChmArchive::Open(m_file.GetChmFile().toStdString(), reason);
        if (!archive)
            return 0;
        m_viewer = std::make_unique<THelpViewer>(std::move(*archive));
    }
    // Asked from a modal dialog, the window must not be blocked by it: it
    // then comes in front of the dialog, modal itself, until it is closed.
    const Qt::WindowModality modality =
        QApplication::activeModalWidget() && QApplication::activeModalWidget() != m_viewer.get() ? Qt::ApplicationModal
                                                                                                : Qt::NonModal;
    if (m_viewer->windowModality() != modality) {
        m_viewer->hide();
        m_viewer->setWindowModality(modality);
    }
    return m_viewer->ShowTopic(THelpFile::TopicPage(topic)) ? 1 : 0;
}

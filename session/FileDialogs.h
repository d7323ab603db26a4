// The session's file dialogs: the open and the save-as dialog with their
// filter, title, starting folder and proposed name. The program answers them
// with real dialogs; tests answer them with names of their own and read what
// was asked.
#pragma once

#include <QString>

#include <optional>

struct TFileDialogRequest {
    QString Title;
    QString Filter;        // "Description (*.ext)|*.ext|", the first entry selected
    QString InitialFolder;
    QString FileName;      // the proposed name (save dialog)
    bool operator==(const TFileDialogRequest&) const = default;
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The full path the user confirmed, or nothing when the dialog was cancelled.
    virtual std::optional<QString> OpenFile(const TFileDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFile(const TFileDialogRequest& request) = 0;
};

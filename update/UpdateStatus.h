// The status codes the update client reports when a check or a download
// fails, and the texts the program shows for them.
#pragma once

#include <QString>

enum class TUpdateStatusCode : int {
    AccessError = 1,          // the server or the proxy could not be reached or refused us
    UpdateNotFound = 2,       // the server has no such file
    CabError = 8,
    SpawningError = 9,
    IncorrectSource = 10,     // a malformed information file, a wrong size or hash, a refused redirect
    SignatureError = 11,      // a file the updater installs has no signature beside it
    PostConnectionFailure = 16,
    PostError = 17,
    FileReplaceError = 19,
    GeneralError = 255,       // the download folder or a file in it could not be used
};

// The code's text, "Access Error #1"; empty for a code without one.
QString UpdateStatusText(int code);

// The message shown when an update stops on an error: "Update aborted : ",
// the code's text, the detail (which names the file that failed) on a line of
// its own when there is one, two line breaks and the advice to retry.
QString UpdateAbortedMessage(int code, const QString& detail);

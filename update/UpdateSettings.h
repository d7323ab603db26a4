// What the update client is given by the program's configuration and the
// user's proxy settings; the caller fills it, the client only reads it.
#pragma once

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>

struct TUpdateProxy {
    bool Use = false;
    QString Address;
    uint16_t Port = 8080;
    QString User;
    QString Password;
};

struct TUpdateSettings {
    // The HTTPS address of "DORLIX5KZ.INF"; the files it lists lie beside it.
    QUrl InfoUrl;
    // The update server's basic-authentication credentials.
    QString User;
    QString Password;
    TUpdateProxy Proxy;
    // A PEM file of certificate authorities trusted besides the system's own
    // (a test server's CA); empty for the system's store alone.
    QString CaFile;
    // A transfer stops when no byte arrives for this long.
    std::chrono::milliseconds ReceiveTimeout{20'000};
    // Where the files are downloaded to (absolute); made 0700 when missing.
    QString DownloadFolder;
    // The program's data folder (absolute): the files the client installs
    // itself go there or below it, nowhere else; empty when it has none.
    QString DataFolder;
};

// The proxy password in a real Secret Service: each session is a D-Bus
// session bus of its own (dbus-run-session) with gnome-keyring unlocked in it,
// over one keyring folder, so what a session reads was kept by the keyring
// between runs. Without a Secret Service nothing is kept, anywhere.
#include "QtPrinters.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Not ASCII only, with blanks, as a user may type it.
const QString Secret = u"pä$$ wörd-7Ω \"quoted\""_qs;

class KeychainProxyPassword : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(Home()));
        ASSERT_TRUE(QDir().mkpath(m_root.filePath(u"run"_qs)));
        QFile::setPermissions(m_root.filePath(u"run"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Home() const { return m_root.filePath(u"home"_qs); }

    // The user's environment without any session bus or display.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env;
        env.insert(u"HOME"_qs, Home());
        env.insert(u"XDG_DATA_HOME"_qs, Home() + u"/.local/share"_qs);
        env.insert(u"XDG_CONFIG_HOME"_qs, Home() + u"/.config"_qs);
        env.insert(u"XDG_RUNTIME_DIR"_qs, m_root.filePath(u"run"_qs));
        env.insert(u"PATH"_qs, qEnvironmentVariable("PATH"));
        env.insert(u"LANG"_qs, u"C.UTF-8"_qs);
        return env;
    }

    enum class TSession { None, BusOnly, UnlockedKeyring };

    // Runs the tool with the operations; its output lines.
    QStringList Run(TSession session, const QStringList& operations)
    {
        QStringList command;
        switch (session) {
        case TSession::None:
            break;
        case TSession::BusOnly:
            command = {u"dbus-run-session"_qs, u"--"_qs};
            break;
        case TSession::UnlockedKeyring:
            // The daemon makes the login keyring with this password on the
            // first run and unlocks it on the later ones; it ends with the bus.
            command = {u"dbus-run-session"_qs, u"--"_qs, u"sh"_qs, u"-c"_qs,
                       u"eval \"$(printf %s keyring-test | gnome-keyring-daemon --unlock --components=secrets)\" "
                       "&& exec \"$@\""_qs,
                       u"sh"_qs};
            break;
        }
        command << QStringLiteral(PROXY_PASSWORD_TOOL) << operations;
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(command.takeFirst(), command);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the tool did not end";
        }
        EXPECT_EQ(process.exitCode(), 0);
        QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        lines.removeAll(QString());
        return lines;
    }

    // The files under the home folder that hold the text in clear (UTF-8 or
    // UTF-16, as a settings file or a keyring might write it).
    QStringList FilesHolding(const QString& text) const
    {
        const QByteArray utf8 = text.toUtf8();
        const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QStringList found;
        for (QDirIterator it(Home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (bytes.contains(utf8) || bytes.contains(utf16))
                found << file.fileName();
        }
        return found;
    }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(KeychainProxyPassword, KeptInTheKeyringAcrossSessionsNeverInClear)
{
    EXPECT_EQ(Run(TSession::UnlockedKeyring, {u"keychain"_qs, u"read"_qs, u"write"_qs, Secret, u"new"_qs, u"read"_qs}),
              (QStringList{u"nothing"_qs, u"written"_qs, u"new store"_qs, u"read "_qs + Secret}));
    // A new bus and a new keyring daemon: only the keyring's files carried it,
    // and the program's store finds it there.
    EXPECT_EQ(Run(TSession::UnlockedKeyring, {u"program"_qs, u"read"_qs}), QStringList{u"read "_qs + Secret});
    EXPECT_TRUE(QDir(Home() + u"/.local/share/keyrings"_qs).exists()) << "the keyring lives in the user's folder";
    EXPECT_EQ(FilesHolding(Secret), QStringList());

    // Replaced through the program's store, then removed.
    EXPECT_EQ(Run(TSession::UnlockedKeyring, {u"program"_qs, u"write"_qs, u"second"_qs, u"new"_qs, u"read"_qs,
                                              u"remove"_qs, u"read"_qs}),
              (QStringList{u"written"_qs, u"new store"_qs, u"read second"_qs, u"removed"_qs, u"nothing"_qs}));
    EXPECT_EQ(Run(TSession::UnlockedKeyring, {u"keychain"_qs, u"read"_qs}), QStringList{u"nothing"_qs});
}

TEST_F(KeychainProxyPassword, WithoutASecretServiceOnlyTheSessionKeepsIt)
{
    // No session bus at all; a bus whose keyring is locked and cannot ask the
    // user (no display) is no better.
    for (const TSession session : {TSession::None, TSession::BusOnly}) {
        SCOPED_TRACE(session == TSession::None ? "no bus" : "bus without an unlocked keyring");
        EXPECT_EQ(Run(session, {u"keychain"_qs, u"write"_qs, Secret, u"read"_qs, u"new"_qs, u"read"_qs}),
                  (QStringList{u"not written"_qs, u"nothing"_qs, u"new store"_qs, u"nothing"_qs}));
        // The program's store keeps it for this run and tells so; a new run
        // has nothing.
        EXPECT_EQ(Run(session, {u"program"_qs, u"write"_qs, Secret, u"read"_qs, u"new"_qs, u"read"_qs}),
                  (QStringList{u"not written"_qs, u"read "_qs + Secret, u"new store"_qs, u"nothing"_qs}));
        EXPECT_EQ(FilesHolding(Secret), QStringList()) << "no clear-text fallback";
    }
}

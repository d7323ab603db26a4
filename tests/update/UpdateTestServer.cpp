// The update tests' certificates and helper processes (see UpdateTestServer.h).
#include "UpdateTestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

// Runs one openssl command to its end inside folder, so relative file names in arguments are read
// and written there. It blocks for up to 60 seconds; a failed start, a timeout, a crash and a
// non-zero exit code all give false with error set.
bool RunOpenssl(const QStringList& arguments, const QString& folder, QString& error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(UPDATE_TEST_OPENSSL), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Both texts are needed: a program that could not be started has written nothing to
        // standard error, so only errorString() tells why.
        error = u"openssl "_qs + arguments.join(u' ') + u": "_qs + QString::fromLocal8Bit(process.readAllStandardError())
                + process.errorString();
        return false;
    }
    return true;
}

} // namespace

// Three openssl runs build on each other's files: the first makes ca.key and the self-signed
// ca.pem, the second server.key and the request server.csr, the third signs that request into
// server.pem. The || chain stops at the first failure, so error describes that step.
std::optional<TTestPki> MakeTestPki(const QString& folder, QString& error)
{
    QFile extensions(folder + u"/server.ext"_qs);
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("basicConstraints=critical,CA:FALSE\n"
                            "keyUsage=critical,digitalSignature\n"
                            "extendedKeyUsage=serverAuth\n"
                            "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
               < 0) {
        error = extensions.errorString();
        return std::nullopt;
    }
    // Closing flushes the buffered text; openssl reads the file from another process and could
    // otherwise find it empty.
    extensions.close();
    // Shared by both key-making runs. With -nodes the keys are written unencrypted, so no run
    // stops to ask for a passphrase.
    const QStringList ecKey{u"-newkey"_qs, u"ec"_qs, u"-pkeyopt"_qs, u"ec_paramgen_curve:prime256v1"_qs, u"-nodes"_qs};
    // Two days of validity are enough because the certificates are made anew in the folder the
    // caller gives.
    if (!RunOpenssl(QStringList{u"req"_qs, u"-x509"_qs} + ecKey
                        + QStringList{u"-keyout"_qs, u"ca.key"_qs, u"-out"_qs, u"ca.pem"_qs, u"-days"_qs, u"2"_qs,
                                      u"-subj"_qs, u"/CN=Update Test CA"_qs, u"-addext"_qs,
                                      u"basicConstraints=critical,CA:TRUE"_qs, u"-addext"_qs,
                                      u"keyUsage=critical,keyCertSign,cRLSign"_qs},
                    folder, error)
        || !RunOpenssl(QStringList{u"req"_qs} + ecKey
                           + QStringList{u"-keyout"_qs, u"server.key"_qs, u"-out"_qs, u"server.csr"_qs, u"-subj"_qs,
                                         u"/CN=127.0.0.1"_qs},
                       folder, error)
        || !RunOpenssl({u"x509"_qs, u"-req"_qs, u"-in"_qs, u"server.csr"_qs, u"-CA"_qs, u"ca.pem"_qs, u"-CAkey"_qs,
                        u"ca.key"_qs, u"-CAcreateserial"_qs, u"-out"_qs, u"server.pem"_qs, u"-days"_qs, u"2"_qs,
                        u"-extfile"_qs, u"server.ext"_qs},
                       folder, error))
        return std::nullopt;
    return TTestPki{folder + u"/ca.pem"_qs, folder + u"/server.pem"_qs, folder + u"/server.key"_qs};
}

// A process that was never started, or was moved to another object, leaves m_process null and
// there is nothing to end.
THelperProcess::~THelperProcess()
{
    if (!m_process)
        return;
    m_process->closeWriteChannel(); // the script ends when its input closes
    // A script that ignores the closed input is killed after 5 seconds. The wait that follows
    // collects the killed process and returns at once if it had already ended.
    if (!m_process->waitForFinished(5000))
        m_process->kill();
    m_process->waitForFinished(5000);
}

// Blocks until the script has printed its first line, which must be its port. On failure the
// process is left to the destructor to end.
bool THelperProcess::Start(const QString& script, const QStringList& arguments, QString& error)
{
    m_process = std::make_unique<QProcess>();
    // Error output stays apart, so a warning cannot end up in front of the port line in m_output.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(QStringLiteral(UPDATE_TEST_PYTHON),
                     QStringList{QStringLiteral(UPDATE_TEST_SCRIPTS) + u'/' + script} + arguments);
    // The line may arrive in pieces, so reading goes on until a line end is there. The 20 seconds
    // count for one wait, not for the whole loop; a script that exits early also ends the wait
    // with false.
    while (!m_output.contains('\n')) {
        if (!m_process->waitForReadyRead(20000)) {
            error = script + u" did not start: "_qs + m_process->errorString() + u' '
                    + QString::fromLocal8Bit(m_process->readAllStandardError());
            return false;
        }
        m_output += m_process->readAllStandardOutput();
    }
    const qsizetype end = m_output.indexOf('\n');
    const QByteArray line = m_output.left(end).trimmed();
    // Text that came in the same read after the port line is kept for Output().
    m_output.remove(0, end + 1);
    bool ok = false;
    // "PORT 8443" gives 8443. Without the prefix, or with a number above 65535, ok stays false and
    // the line itself goes into error.
    if (line.startsWith("PORT "))
        m_port = line.mid(5).toUShort(&ok);
    if (!ok)
        error = script + u" printed \""_qs + QString::fromLocal8Bit(line) + u"\" instead of its port"_qs;
    return ok;
}

// Needs an earlier Start(), since m_process is used unchecked. The text accumulates: a second call
// returns the earlier output again with the new behind it.
QByteArray THelperProcess::Output()
{
    // A wait of zero takes in what is already in the pipe without needing an event loop.
    m_process->waitForReadyRead(0);
    m_output += m_process->readAllStandardOutput();
    return m_output;
}

// Must come before Start(), which refuses to run without m_pki.
bool TUpdateSite::MakeCertificates(QString& error)
{
    m_pki = MakeTestPki(m_pkiFolder.path(), error);
    return m_pki.has_value();
}

void TUpdateSite::Put(const QString& name, const QByteArray& bytes)
{
    // A file of the same name is overwritten. A write that fails or falls short ends the whole
    // test program, as no test could go on with a broken site.
    QFile file(m_root.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

void TUpdateSite::Publish(const QString& name, const QByteArray& bytes, TUpdateInstaller installer)
{
    Put(name, bytes);
    if (installer == TUpdateInstaller::Updater) {
        // 64 random bytes give the updater's file something to download as its signature; no key
        // has signed them.
        QByteArray signature(64, Qt::Uninitialized);
        for (char& b : signature)
            b = char(QRandomGenerator::global()->generate());
        Put(name + u".sig"_qs, signature);
    }
    // The updater installs into the program's folder, the client into its data folder.
    m_files.push_back({name, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256),
                       installer == TUpdateInstaller::Updater ? u"{APP}"_qs : u"{DATA}"_qs, installer});
}

// Lists the files published so far, so it belongs after the last Publish(). One file gives COUNT=1
// and a section [FILE1]; the numbers of LINE and FILE start at 1.
void TUpdateSite::WriteInfo(const QString& version, const QStringList& whatsNew, const QString& application,
                            const QString& parameter)
{
    QByteArray text = "[UPDATE]\nVERSION=" + version.toUtf8() + "\nAPPLICATION=" + application.toUtf8()
                      + "\nPARAMETER=" + parameter.toUtf8() + "\n[WHATSNEW]\n";
    for (qsizetype i = 0; i < whatsNew.size(); ++i)
        text += "LINE" + QByteArray::number(i + 1) + "=" + whatsNew[i].toUtf8() + "\n";
    text += "[FILES]\nCOUNT=" + QByteArray::number(qsizetype(m_files.size())) + "\n";
    int n = 0;
    for (const TUpdateFile& file : m_files)
        text += "[FILE" + QByteArray::number(++n) + "]\nNAME=" + file.Name.toUtf8() + "\nSIZE="
                + QByteArray::number(file.Size) + "\nSHA256=" + file.Sha256.toHex() + "\nTARGET=" + file.Target.toUtf8()
                + "\nINSTALL="
                + (file.Installer == TUpdateInstaller::Updater ? "UPDATER" : "CLIENT") + "\n";
    Put(u"DORLIX5KZ.INF"_qs, text);
}

// Returns once the server has reported its port. A password other than the default changes what
// the server expects, not what a client sends.
bool TUpdateSite::Start(QString& error, const QString& password)
{
    if (!m_pki) {
        error = u"no certificates"_qs;
        return false;
    }
    return m_server.Start(u"update_server.py"_qs,
                          {u"--root"_qs, m_root.path(), u"--cert"_qs, m_pki->CertFile, u"--key"_qs, m_pki->KeyFile,
                           u"--user"_qs, User, u"--password"_qs, password},
                          error);
}

// Usable only after Start(); until then the port in it is 0.
QString TUpdateSite::InfoUrl() const
{
    return u"https://127.0.0.1:"_qs + QString::number(m_server.Port()) + u"/dorlix5kz/DORLIX5KZ.INF"_qs;
}

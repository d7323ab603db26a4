// A small program over the proxy password's stores for their tests: it runs
// the operations named on its command line in order on one store and prints
// one line per operation; "new" replaces the store by a new one, as a new run
// of the program would make. The tests start it inside and outside a Secret
// Service session.
//
//     proxy_password_tool keychain|program [write PASSWORD | read | remove | new] ...
//
// "keychain" is the keychain store alone; "program" the program's store over
// the keychain, with a store in memory standing in for the session store.
#include "KeychainProxyPassword.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// What the session store does: keep the password in this process only.
class TMemoryPassword : public IProxyPasswordStore {
public:
    std::optional<QString> Read() override { return m_password; }
    bool Write(const QString& password) override
    {
        m_password = password;
        return true;
    }
    void Remove() override { m_password.reset(); }

private:
    std::optional<QString> m_password;
};

std::unique_ptr<IProxyPasswordStore> NewStore(const QString& kind)
{
    auto keychain = std::make_unique<TKeychainProxyPassword>(u"DORLIX5KZ-test"_qs);
    if (kind == u"keychain")
        return keychain;
    return std::make_unique<TProxyPasswordStore>(std::move(keychain), std::make_unique<TMemoryPassword>());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    if (args.isEmpty() || (args.first() != u"keychain" && args.first() != u"program")) {
        out << "usage: proxy_password_tool keychain|program OPERATION..." << Qt::endl;
        return 2;
    }
    const QString kind = args.takeFirst();
    auto store = NewStore(kind);
    while (!args.isEmpty()) {
        const QString operation = args.takeFirst();
        if (operation == u"new") {
            store = NewStore(kind);
            out << "new store";
        } else if (operation == u"write" && !args.isEmpty()) {
            out << (store->Write(args.takeFirst()) ? "written" : "not written");
        } else if (operation == u"read") {
            const auto password = store->Read();
            out << (password ? u"read "_qs + *password : u"nothing"_qs);
        } else if (operation == u"remove") {
            store->Remove();
            out << "removed";
        } else {
            out << "unknown operation " << operation << Qt::endl;
            return 2;
        }
        out << Qt::endl;
    }
    return 0;
}

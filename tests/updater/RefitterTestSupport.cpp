// Helpers of the updater tests.
#include "RefitterTestSupport.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>

#include <sodium.h>
#include <zip.h>

// Gives the updater tests their surroundings: a signer whose key pair comes from a constant seed,
// a scratch folder that lives as long as its object, byte-exact file access, ZIP building and
// child processes. Signing reads a file's bytes and stores the raw signature through the same text
// helpers, which open files in binary mode so nothing is translated. Programs get an explicit
// argument list and environment; a pid from Spawn still has to be waited for, which WaitExit does
// and RunProgram includes. Failures to write, zip or start a program are thrown, so a test stops
// at the broken step.
extern char** environ;

namespace refitter_test {

TTestSigner::TTestSigner()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    // Byte i is 0x5A ^ i, giving 0x5A, 0x5B, 0x58 and so on, so signers in separate runs share one
    // key pair and their signatures are interchangeable.
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
    for (std::size_t i = 0; i < seed.size(); ++i)
        seed[i] = static_cast<unsigned char>(0x5A ^ i);
    crypto_sign_seed_keypair(m_public.data(), m_secret.data(), seed.data());
}

std::string TTestSigner::PublicKeyHex() const
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : m_public) {
        // High half first: 0x5B gives digits[5] and digits[11], "5b".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::vector<unsigned char> TTestSigner::Sign(const std::vector<unsigned char>& message) const
{
    std::vector<unsigned char> signature(crypto_sign_BYTES);
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(), m_secret.data());
    return signature;
}

void TTestSigner::SignFile(const fs::path& path) const
{
    const auto signature = Sign(ReadBytes(path));
    // The suffix is appended, not swapped for the extension: a.txt gives a.txt.sig. Building the
    // string from iterators keeps zero bytes inside the signature.
    WriteText(path.string() + ".sig", std::string(signature.begin(), signature.end()));
}

TScratchFolder::TScratchFolder()
{
    std::random_device random;
    const fs::path base = fs::temp_directory_path() / "refitter-tests";
    fs::create_directories(base);
    m_path = base / ("run-" + std::to_string(random()));
    fs::create_directories(m_path);
    // Has to follow the creation, as canonical needs an existing path. With links resolved, the
    // path compares equal to the working folder a child reports.
    m_path = fs::canonical(m_path);
}

TScratchFolder::~TScratchFolder()
{
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether summer time applied on that date.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // A failed open also ends here, because the stream is already in a failed state; leaving it to
    // the destructor would hide write errors.
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

void MakeExecutable(const fs::path& path)
{
    fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
}

void MakeZip(const fs::path& path, const std::vector<TZipEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        throw std::runtime_error("cannot create " + path.string());
    for (const auto& e : entries) {
        const bool folder = !e.Name.empty() && e.Name.back() == '/';
        zip_int64_t index = -1;
        if (folder) {
            index = zip_dir_add(za, e.Name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads this buffer only in zip_close, so the entries must stay unchanged until
            // then.
            zip_source_t* source = zip_source_buffer(za, e.Content.data(), e.Content.size(), 0);
            index = zip_file_add(za, e.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // The archive takes over the source only when the add succeeds.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(za);
            throw std::runtime_error("cannot add " + e.Name);
        }
        // Unix modes live in the upper 16 bits: 0100644 is 0x81A4 and is stored as 0x81A40000.
        if (e.Mode != 0)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, e.Mode << 16);
    }
    if (zip_close(za) != 0)
        throw std::runtime_error("cannot write " + path.string());
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& folder)
{
    // The pointer arrays below point into these copies, which must not change before posix_spawn.
    std::vector<std::string> argText = argv;
    std::vector<std::string> envText = env;
    std::vector<char*> args;
    std::vector<char*> envp;
    for (auto& a : argText)
        args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The program is looked up on the PATH of the given environment.
    std::string program = argv.at(0);
    // posix_spawn itself does no search, and posix_spawnp would use this process's PATH instead of
    // the given one.
    if (program.find('/') == std::string::npos) {
        for (const auto& e : env) {
            if (e.rfind("PATH=", 0) != 0)
                continue;
            std::string_view rest = std::string_view(e).substr(5);
            while (!rest.empty()) {
                const auto colon = rest.find(':');
                const fs::path candidate = fs::path(rest.substr(0, colon)) / program;
                if (fs::exists(candidate)) {
                    program = candidate.string();
                    break;
                }
                rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            }
        }
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder changes in the child only, so the test process keeps its own.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

int WaitExit(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& folder)
{
    return WaitExit(Spawn(argv, env, folder));
}

std::vector<std::string> CurrentEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    return env;
}

} // namespace refitter_test

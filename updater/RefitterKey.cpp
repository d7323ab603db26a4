// Which public key a build of the updater checks against. The release program
// knows only the maker's key, given to the build (REFITTER_MAKER_PUBLIC_KEY). The test program (built with
// REFITTER_ACCEPT_TEST_KEY, never installed) takes the key from the
// environment variable REFITTER_TEST_PUBLIC_KEY (64 hex digits), so tests can
// sign their own files; without a valid value it too uses the maker's key.
// The test program also takes its pauses from REFITTER_TEST_PAUSE_MS, so the
// tests of its many runs need not wait the release program's half second,
// and writes, as it ends, which programs it started again: a test then knows
// that none was started the moment the updater has ended, instead of waiting
// for a program that might still come.
#include "RefitterSignature.h"

#ifdef REFITTER_ACCEPT_TEST_KEY
#include <cstdlib>
#include <fstream>
#endif

std::optional<TPublicKey> RefitterPublicKey()
{
#ifdef REFITTER_ACCEPT_TEST_KEY
    if (const char* hex = std::getenv("REFITTER_TEST_PUBLIC_KEY")) {
        if (const auto key = PublicKeyFromHex(hex))
            return *key;
    }
#endif
    return MakerPublicKey();
}

std::chrono::milliseconds RefitterPause()
{
    constexpr std::chrono::milliseconds release{500};
#ifdef REFITTER_ACCEPT_TEST_KEY
    if (const char* ms = std::getenv("REFITTER_TEST_PAUSE_MS")) {
        char* end = nullptr;
        const long value = std::strtol(ms, &end, 10);
        if (end != ms && *end == '\0' && value >= 0 && value <= release.count())
            return std::chrono::milliseconds(value);
    }
#endif
    return release;
}

void RecordRestarts([[maybe_unused]] const std::vector<std::string>& programs)
{
#ifdef REFITTER_ACCEPT_TEST_KEY
    if (const char* file = std::getenv("REFITTER_TEST_RESTART_RECORD")) {
        std::ofstream record(file, std::ios::binary | std::ios::trunc);
        for (const std::string& program : programs)
            record << program << '\n';
    }
#endif
}

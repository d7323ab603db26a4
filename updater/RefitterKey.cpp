// Which public key a build of the updater checks against. The release program
// knows only the maker's key, given to the build (REFITTER_MAKER_PUBLIC_KEY). The test program (built with
// REFITTER_ACCEPT_TEST_KEY, never installed) takes the key from the
// environment variable REFITTER_TEST_PUBLIC_KEY (64 hex digits), so tests can
// sign their own files; without a valid value it too uses the maker's key.
#include "RefitterSignature.h"

#ifdef REFITTER_ACCEPT_TEST_KEY
#include <cstdlib>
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

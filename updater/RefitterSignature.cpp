// Ed25519 signature check with libsodium.
#include "RefitterSignature.h"

#include <sodium.h>

#include "RefitterMakerKey.h"

namespace {

// Gives 0 to 15 for a digit of either case and -1 for any other character, so callers must test
// the sign before using it.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<TPublicKey> MakerPublicKey()
{
    if (!kHaveMakerKey)
        return std::nullopt;
    return kMakerKey;
}

std::optional<TPublicKey> PublicKeyFromHex(std::string_view hex)
{
    TPublicKey key{};
    // Checked before the loop, which reads up to hex[63] with no bounds test of its own.
    if (hex.size() != key.size() * 2)
        return std::nullopt;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

bool VerifyDetached(std::string_view message, std::string_view signature, const TPublicKey& key)
{
    // sodium_init returns 1 when already initialised, so repeated calls pass. The length must be
    // checked here because the verify call takes no signature length and reads 64 bytes
    // regardless.
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                       key.data())
        == 0;
}
